#include "platform/ui/Resources.h"

#include <atomic>

namespace {
std::atomic<const StringResource*> strings{nullptr};
std::atomic<int> stringCount{0};
}  // namespace

void RegisterStringTable(const StringResource* table, int count) {
    stringCount.store(0);
    strings.store(table);
    stringCount.store(count);
}

const char* FindStringResource(UINT nID) {
    const StringResource* table = strings.load();
    int count = stringCount.load();
    for (int i = 0; table != nullptr && i < count; ++i) {
        if (table[i].id == nID) return table[i].text;
    }
    return nullptr;
}
