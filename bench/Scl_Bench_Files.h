#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TIEC_Access_Config;

// SCL files for the benchmarks, generated into a folder the benchmark owns.

// The largest file of the SCL corpus (TESSITOR_SCL_CORPUS), or empty.
QString Largest_Corpus_File();

// Copies the IEDs of source until out holds at least min_bytes; copy k of IED
// "X" is named "X_k". Returns false when source has no IED.
bool Make_Big_Scd(const QString& source, const QString& out, qint64 min_bytes);

// One IED named ied_name of lds x lns_per_ld logical nodes, each carrying
// instance data (DOI/DAI with values, as vendors' ICD files do), types with
// sub-objects and attributes nested eight levels deep; each logical device's
// LLN0 holds data_sets_per_ld data sets of members_per_data_set members, each
// published by a GOOSE control block.
bool Make_Big_Ied(const QString& out, int lds, int lns_per_ld, int data_sets_per_ld = 4, int members_per_data_set = 20,
                  const char* ied_name = "BIG");

// Adds the SCL file scl to config and to the catalogue of the project folder
// project_dir, as Add IEC Device does (a copy already there is replaced);
// choose picks the IED of a file that holds several (unset: the first).
// Empty, or the import's message when it fails.
QString Add_Bench_Scl(TIEC_Access_Config& config, const QString& project_dir, const QString& scl,
                      const std::function<int(const QStringList& names, int preselect)>& choose = {});
