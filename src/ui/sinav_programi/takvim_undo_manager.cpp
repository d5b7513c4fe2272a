/*
 * Keeps a bounded stack of list copies: saving skips empty lists and a list equal to the newest
 * copy, and the oldest copy drops once there are more than SINIR; undo pops the newest.
 */
#include "ui/sinav_programi/takvim_undo_manager.h"

void TakvimUndoManager::gecmisi_kaydet(const Adim& liste) {
    if (liste.empty()) return;
    if (!adimlar_.empty() && adimlar_.back() == liste) return;
    adimlar_.push_back(liste);
    if (adimlar_.size() > static_cast<size_t>(SINIR)) adimlar_.erase(adimlar_.begin());
}

std::optional<TakvimUndoManager::Adim> TakvimUndoManager::geri_al() {
    if (adimlar_.empty()) return std::nullopt;
    Adim son = std::move(adimlar_.back());
    adimlar_.pop_back();
    return son;
}
