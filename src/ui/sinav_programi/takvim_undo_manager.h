// Takvim ekranının geri alma geçmişi: oturum listesinin en çok 50 derin
// kopyası (en eskisi başta). Durum tutmaz; ekranın `gecmis_adimlar` alanında
// çalışır. İleri alma yoktur.
#pragma once

class SinavProgramiEkrani;

class TakvimUndoManager {
public:
    TakvimUndoManager() = delete;
    static void gecmisi_kaydet(SinavProgramiEkrani& ui);
    static void geri_al(SinavProgramiEkrani& ui);
    static void gecmisi_temizle(SinavProgramiEkrani& ui);
};
