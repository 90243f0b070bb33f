#pragma once
// The CPU time the whole process has used so far (all its threads, user and system), from
// getrusage: what a player's machine pays for the game beside what it draws.

double ProcessCpuSeconds();
