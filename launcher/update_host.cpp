/*
 * Hands out the update server's host name, fixed when the launcher is built.
 */
#include "launcher/update_host.h"

#ifndef KROM_UPDATE_HOST
#error "KROM_UPDATE_HOST names the update server; the build sets it"
#endif

const char* UpdateHost()
{
    return KROM_UPDATE_HOST;
}
