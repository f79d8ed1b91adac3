// The menus tests' driver of the real program on a private X display, shared here.
#include "../menus/XDisplay_fixture.cpp"
