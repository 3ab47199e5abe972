// The emulator's record store against a plain map: transfers store and read in key order, which the
// store follows without searching, and every other change in between must leave it exact.
#include "tools/scalesim/record_store.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>

namespace scalink::sim {
namespace {

using TModel = std::map<int32_t, std::map<uint32_t, TMyBytes>>;

std::optional<TMyBytes> ModelAt(const TModel& model, int32_t kind, size_t position)
{
    const auto k = model.find(kind);
    if (k == model.end() || position >= k->second.size()) return std::nullopt;
    return std::next(k->second.begin(), static_cast<std::ptrdiff_t>(position))->second;
}

TEST(SimRecordStore, RunsInKeyOrderMixedWithEveryOtherChangeMatchAPlainMap)
{
    TSimRecordStore store;
    TModel model;
    std::mt19937 random(29);
    const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    size_t readOn[2] = {0, 0};  // where each kind's last run of reads stopped
    for (int step = 0; step < 3000; ++step) {
        const int32_t kind = static_cast<int32_t>(pick(2));
        const uint32_t key = pick(40);
        const TMyBytes record(1 + pick(4), static_cast<uint8_t>(step));
        switch (pick(8)) {
        case 0:
        case 1:  // a run of puts in key order, as a download stores them (new keys and overwrites)
            for (uint32_t k = key; k < key + 1 + pick(12); ++k) {
                store.PutCopy(kind, k, record.data(), record.size());
                model[kind][k] = record;
            }
            break;
        case 2:
        case 3: {  // a run of reads by position, as an upload asks for them: afresh or going on
            const size_t first = pick(2) ? readOn[kind] : key % 8;
            const size_t end = first + pick(15);
            for (size_t p = first; p < end; ++p)
                ASSERT_EQ(store.At(kind, p), ModelAt(model, kind, p)) << "step " << step << " position " << p;
            readOn[kind] = end;
            break;
        }
        case 4:
            store.Put(kind, key, record);
            model[kind][key] = record;
            break;
        case 5:
            EXPECT_EQ(store.Erase(kind, key), model[kind].erase(key) == 1);
            if (model[kind].empty()) model.erase(kind);
            break;
        case 6:
            store.Modify(kind, key, [&](TMyBytes& value) {
                value = record;
                return key % 3 != 0;  // now and then the change removes the record
            });
            if (key % 3 != 0) {
                model[kind][key] = record;
            } else {
                model[kind].erase(key);
                if (model[kind].empty()) model.erase(kind);
            }
            break;
        case 7:
            if (pick(10) == 0) {
                store.Clear(kind);
                model.erase(kind);
            }
            break;
        }
    }
    for (const int32_t kind : {0, 1})
        EXPECT_EQ(store.Records(kind), model.count(kind) ? model[kind] : TSimRecordStore::TRecords{});
}

}  // namespace
}  // namespace scalink::sim
