// The private keyring of the settings tests, shared rather than copied.
#include "core/SettingsKeyring_fixture.cpp"
