// Takvim ızgarasının sürükle-bırak motoru: oturum sürüklemesi (iki satırın
// gruplarını takas eder) ve ders grubu sürüklemesi (grubu başka satıra taşır,
// hedefte aynı sınıfları paylaşan grupları kaynağa geri takas eder; çakışma ve
// kapasite denetimiyle). Kurallar ve oturum listesi takvim modelindedir
// (takvim_modeli.h); motor yalnız iki sürüklemeyi (kit::Surukleme: basış
// yeri, yüzen etiket, kenar kaydırması) tutar ve ekrana dar bir arayüzden
// ulaşır. Etiket 5 px'ten fazla uzaklaşınca açılır ve işaretçinin 2 px sağ
// altında durur; 5 px'lik karede bırakma tıklamadır (satır seçilir). Kenar
// kaydırması hücre alanının 80 px'lik bantlarında, adım 1..5 birim.
#pragma once

#include "arayuz/pencere_kiti/surukleme.h"
#include "modeller/takvim_kayitlari.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>

class QWidget;
class TakvimModeli;

// Sürüklenen ders grubu: kaynak satır (1'den sayılır) ve grup.
struct GrupSuruklemesi {
    int source_row = 0;
    SinavGrubu event;
};

// Motorun ekrandan istedikleri.
class SurukleBirakArayuzu {
public:
    virtual ~SurukleBirakArayuzu() = default;
    virtual TakvimModeli& takvim() = 0;
    // Ekranın kendisi: yüzen etiket ve kısa bildirim onun penceresinin
    // üstünde açılır, kenar kaydırmasının zamanlayıcıları ona bağlıdır.
    virtual QWidget* etiket_sahibi() = 0;
    // Hücre alanının ekrandaki dikdörtgeni (kenar kaydırma bandı için).
    virtual QRect hucre_alani() const = 0;
    // Ekran noktasının altındaki satır (1'den); tuvallerin dışında boş.
    virtual std::optional<int> winfo_containing(int rootX, int rootY) = 0;
    virtual void satir_duzenle(int idx) = 0;
    // Birleştirmeden ve sıralamadan yeniden çizim.
    virtual void hizli_boyut_guncelle(bool force) = 0;
    // Hücre alanını ve tarih sütununu dikey kaydırır (birim: görünen boyun onda biri).
    virtual void dikey_kaydir(int birim) = 0;
    virtual std::pair<int, std::map<std::string, int>> okul_kapasite_ve_mevcutlari_getir() = 0;
    virtual void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure) = 0;
};

class SurukleBirakMotoru {
public:
    static constexpr kit::KenarKaydirmasi KENAR_KAYDIRMASI{80, 2, 1, 4};

    explicit SurukleBirakMotoru(SurukleBirakArayuzu* arayuz);

    // `ekran`: işaretçinin ekran konumu.
    void on_slot_drag_start(const QPoint& ekran, int idx);
    void on_slot_drag_motion(const QPoint& ekran);
    void on_slot_drag_release(const QPoint& ekran);
    void on_drag_start(const QPoint& ekran, int r_idx, const SinavGrubu& ev_obj);
    void on_drag_motion(const QPoint& ekran);
    void on_drag_release(const QPoint& ekran);
    // Satır indeksleri 0'dan; değişiklik yapıldıysa true.
    bool islem_tasi_veya_degistir(int source_idx, int target_idx, const SinavGrubu& source_ev);
    void goster_mini_uyari(const QString& baslik, const QString& mesaj, int sure = 1000);
    // Bırakılmamış bir sürüklemeden kalan etiket: bir sonraki basış onu
    // kaldırır ve etiketin sürüklemesini bitirir.
    void kalan_etiketi_kaldir();

    SurukleBirakArayuzu* app;

    // ------------------------------------------------------------ sürükleme durumu
    const std::optional<GrupSuruklemesi>& drag_data() const { return grup_.veri(); }
    // Oturum sürüklemesinin kaynak satır indeksi (0'dan).
    const std::optional<int>& slot_drag_data() const { return oturum_.veri(); }
    // Açık yüzen etiket (hangi sürüklemenin olursa).
    QWidget* floating_widget() const { return grup_.kart() ? grup_.kart() : oturum_.kart(); }

private:
    QWidget* grup_etiketi(const GrupSuruklemesi& g);
    QWidget* oturum_etiketi(int satir);

    kit::Surukleme<GrupSuruklemesi> grup_;
    kit::Surukleme<int> oturum_;
};
