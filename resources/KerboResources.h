#pragma once

// Registers the Qt resource file of this library (strings now, images later). Resources of a
// static library are not registered until something asks; safe to call any number of times.
void initKerboResources();
