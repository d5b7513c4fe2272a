// Takvim ekranının geri alma geçmişi: oturum listesinin en çok 50 derin
// kopyası (en eskisi başta). Kopyalar değerdir; canlı listeyle ve birbirleriyle
// hiçbir şey paylaşmaz. İleri alma yoktur. Pencere içermez: takvim modeli
// (takvim_modeli.h) kendi geçmişini bununla tutar.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <optional>
#include <vector>

class TakvimUndoManager {
public:
    static constexpr int SINIR = 50;
    using Adim = std::vector<TakvimOturumu>;

    // Boş liste kopyalanmaz; en yeni kayda değerce eşit liste ikinci kez
    // eklenmez; 50'yi aşınca en eskisi düşer.
    void gecmisi_kaydet(const Adim& liste);
    // En yeni kopyayı geçmişten çıkarıp döner; geçmiş boşsa boş değer.
    std::optional<Adim> geri_al();
    void gecmisi_temizle() { adimlar_.clear(); }
    const std::vector<Adim>& adimlar() const { return adimlar_; }

private:
    std::vector<Adim> adimlar_;
};
