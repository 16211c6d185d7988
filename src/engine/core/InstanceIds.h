// Hands out the instance ids of objects and components: unique for the program's life.
#pragma once

namespace Engine {

class InstanceIds {
public:
    static int Next();
};

} // namespace Engine
