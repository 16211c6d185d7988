// Placeholder translation unit so the platform library links before its first service lands.
namespace Frostrun::Platform { void LinkPlatformLayer() {} }
