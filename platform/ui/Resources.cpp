#include "platform/ui/Resources.h"

#include <atomic>

namespace {
std::atomic<const StringResource*> strings{nullptr};
std::atomic<int> stringCount{0};
std::atomic<const ResourceTable*> resources{nullptr};

template <typename T, typename Id>
const T* findById(const T* items, int count, Id id) {
    for (int i = 0; items != nullptr && i < count; ++i) {
        if (items[i].id == id) return &items[i];
    }
    return nullptr;
}
}  // namespace

void RegisterResources(const ResourceTable* table) {
    resources.store(table);
    if (table != nullptr) RegisterStringTable(table->strings, table->stringCount);
}

const DialogTemplate* FindDialogTemplate(UINT nID) {
    const ResourceTable* table = resources.load();
    for (int i = 0; table != nullptr && i < table->dialogCount; ++i) {
        if (table->dialogs[i]->id == nID) return table->dialogs[i];
    }
    return nullptr;
}

const DlgInitResource* FindDlgInit(UINT nID) {
    const ResourceTable* table = resources.load();
    return table ? findById(table->dlgInits, table->dlgInitCount, nID) : nullptr;
}

HICON FindIconResource(UINT nID) {
    const ResourceTable* table = resources.load();
    return table ? findById(table->icons, table->iconCount, nID) : nullptr;
}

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
