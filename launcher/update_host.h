#pragma once
// The update server's host name, chosen when the launcher is built (KROM_UPDATE_HOST).
const char* UpdateHost();
