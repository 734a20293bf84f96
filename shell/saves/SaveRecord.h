#pragma once
// PIGMO_SAVE_RECORD(Type, members...): a saved record's JSON, like TAVO_RECORD (compact, members in
// declaration order, unknown members ignored), except that a member of the wrong type keeps its
// value with one warning instead of failing the whole record, so one bad member never costs the
// child the rest of the record.

#include <exception>
#include <string>

#include "services/storage/JsonRecord.h"

namespace Pigmo::Configs::Saves::Detail {
void WarnBadMember(const char* type, const char* member, const std::exception& e);
}

#define PIGMO_SAVE_RECORD_READ_MEMBER(m)                                                       \
    if (auto tavo_it = tavo_j.find(#m); tavo_it != tavo_j.end()) {                             \
        auto tavo_v = tavo_r.m;                                                                \
        try {                                                                                  \
            ::Tavo::Storage::Detail::ReadValue(*tavo_it, tavo_v, #m);                          \
            tavo_r.m = std::move(tavo_v);                                                      \
        } catch (const std::exception& tavo_e) {                                               \
            ::Pigmo::Configs::Saves::Detail::WarnBadMember(TavoRecordShortName(), #m, tavo_e); \
        }                                                                                      \
    }

#define PIGMO_SAVE_RECORD(Type, ...) TAVO_RECORD_WITH(Type, PIGMO_SAVE_RECORD_READ_MEMBER, __VA_ARGS__)
