#include "ui/sinav_programi/takvim_undo_manager.h"

#include "ui/sinav_programi/sinav_programi_ekrani.h"

void TakvimUndoManager::gecmisi_kaydet(SinavProgramiEkrani& ui) {
    if (ui.current_schedule.empty()) return;
    // Kayıtlar değerdir: kopya canlı listeyle hiçbir şey paylaşmaz.
    if (!ui.gecmis_adimlar.empty() && ui.gecmis_adimlar.back() == ui.current_schedule) return;
    ui.gecmis_adimlar.push_back(ui.current_schedule);
    if (ui.gecmis_adimlar.size() > static_cast<size_t>(SinavProgramiEkrani::GECMIS_SINIRI))
        ui.gecmis_adimlar.erase(ui.gecmis_adimlar.begin());
}

void TakvimUndoManager::geri_al(SinavProgramiEkrani& ui) {
    if (ui.gecmis_adimlar.empty()) {
        ui.goster_otomatik_kapanan_uyari(QStringLiteral("Bilgi"), QStringLiteral("Geri alınacak bir işlem bulunmuyor."), 2000);
        return;
    }
    ui.current_schedule = std::move(ui.gecmis_adimlar.back());
    ui.gecmis_adimlar.pop_back();
    ui.tabloyu_yenile();
    ui.goster_otomatik_kapanan_uyari(QStringLiteral("Geri Alındı"), QStringLiteral("Son yapılan değişiklik geri alındı."), 1500);
}

void TakvimUndoManager::gecmisi_temizle(SinavProgramiEkrani& ui) { ui.gecmis_adimlar.clear(); }
