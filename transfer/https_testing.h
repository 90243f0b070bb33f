#pragma once
// Seams for tests only: the product trusts the system's certificate store alone and keeps 30
// seconds as its time limit.
#include <chrono>
#include <string>

// Trusts the certificate authority in this PEM file instead of the system's store, for later
// downloads; "" restores the system's store.
void httpsTrustOnlyForTesting(const std::string& pemFile);
// Limit for connecting and for a transfer below 1 KiB a second, in whole seconds; zero restores
// 30 seconds.
void httpsUseTimeLimitForTesting(std::chrono::seconds limit);
