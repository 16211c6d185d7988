// (kept so the game library has a translation unit until the app lands)
namespace Tinmoth::Toolbox { void LinkToolbox() {} }
