#pragma once

#include <cstddef>
#include <cstdint>

// One entry per reader of user files. Each takes any bytes, runs the reader
// (and what follows it: the decoder, the compiler) and returns; an input may
// be refused with TTessitor_Error or a status, never crash or hang. The
// libFuzzer targets call them, and so does the test that replays the inputs
// that once failed.

// The bytes as an SCL file: its IED names, then its first and last IED
// decoded from the same parse.
void Fuzz_Scl(const uint8_t* data, std::size_t size);

// The bytes as a project: ParGen.xml, BACnet_Slave_SetAccess.xml and
// IEC_61850_Client.xml, separated by Fuzz_Project_Separator. Each file is
// read as the windows read it, the windows' checks run over them
// (tessitor-cli check), then the three are compiled.
void Fuzz_Project(const uint8_t* data, std::size_t size);
inline constexpr char Fuzz_Project_Separator[] = "\n=====\n";

// The bytes as a language file, decoded and applied over the defaults.
void Fuzz_Language(const uint8_t* data, std::size_t size);

// The bytes as the settings file Tessitor.xml, read into a state.
void Fuzz_Settings(const uint8_t* data, std::size_t size);

// The bytes as a CSV point list, imported into each BACnet table (replaced
// and appended; what imports must export and read back unchanged) and into
// each IEC table of a configuration without devices.
void Fuzz_Points(const uint8_t* data, std::size_t size);
