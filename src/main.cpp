#include "app/GameApp.h"

int main(int argc, char** argv) { return Frostrun::GameApp::Main(argc, argv); }
