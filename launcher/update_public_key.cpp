#include "launcher/update_public_key.h"

// Set for this file alone by launcher/CMakeLists.txt, so a new key rebuilds only this file.
const char* const builtInUpdatePublicKey = KROM_UPDATE_PUBLIC_KEY_TEXT;
