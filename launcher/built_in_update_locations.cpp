/*
 * Returns the update locations parsed from KROM_UPDATE_URL, which the build must define.
 */
#include "launcher/update_locations.h"

#ifndef KROM_UPDATE_URL
#error "KROM_UPDATE_URL names the update addresses (or none); the build sets it"
#endif

std::optional<std::vector<UpdateLocation>> BuiltInUpdateLocations()
{
    return ParseUpdateLocations(KROM_UPDATE_URL);
}
