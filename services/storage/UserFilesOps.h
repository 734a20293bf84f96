#pragma once
// What the live registry and the legacy copy's registry share: dumps of named files, restoring
// from a dump, clearing and migration, each over a framework's StorageDomain.

#include <string>
#include <vector>

#include "services/storage/DumpModel.h"
#include "services/storage/StorageDomain.h"

namespace Tavo::Storage::Detail {

std::vector<DumpFile> CreateDumpFiles(StorageDomain& domain, const std::vector<std::string>& fileNames);
DumpModel CreateDump(StorageDomain& domain, const std::vector<std::string>& fileNames,
                     const std::string& keyText);
// "{year}.{MM}.{dd}.{HH}-{mm}-{ss}.dump" for the device's local time now.
std::string CreateDumpFileName();
DumpFileAttachment CreateDumpAttachment(const std::string& containerText);

// Writes back the entries of `dump` whose key is one of `registered`, re-encrypted for the
// domain. An unregistered name, or a value that does not decrypt under the dump's key (or a key
// that is not 8 ASCII characters), is logged and skipped, so the device keeps its own copy.
// An entry with an empty value restores the empty file it was dumped from.
void RestoreDump(StorageDomain& domain, const DumpModel& dump, const std::vector<std::string>& registered);

void ClearFiles(StorageDomain& domain, const std::vector<std::string>& fileNames);
// Logs "Check migration a->b" and, unless the two are equal, "Prepare migration a->b", then moves.
void MigrateFiles(StorageDomain& domain, StorageType source, StorageType target,
                  const std::vector<std::string>& fileNames);

}  // namespace Tavo::Storage::Detail
