/*
 * Builds the German text for a download: the file, then the bytes received.
 */
#include "launcher/update_progress.h"

#include "common/number.h"

std::string ProgressText(const std::string& fileName, int64_t bytesReceived)
{
    return "Lade " + fileName + "...\n" + IntegerText(bytesReceived) + " Bytes empfangen";
}
