// Takvim ızgarasının sürükle-bırak motoru: oturum sürüklemesi (iki satırın
// gruplarını takas eder) ve ders grubu sürüklemesi (grubu başka satıra taşır,
// hedefte aynı sınıfları paylaşan grupları kaynağa geri takas eder; çakışma ve
// kapasite denetimiyle). Kurallar ve oturum listesi takvim modelindedir
// (takvim_modeli.h); motor yalnız sürüklemenin kendi durumunu (basış yeri,
// yüzen etiket, kenar kaydırması) tutar ve ekrana dar bir arayüzden ulaşır.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <QPoint>
#include <QPointer>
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
    explicit SurukleBirakMotoru(SurukleBirakArayuzu* arayuz) : app(arayuz) {}
    ~SurukleBirakMotoru();

    // `ekran`: işaretçinin ekran konumu.
    void on_slot_drag_start(const QPoint& ekran, int idx);
    void on_slot_drag_motion(const QPoint& ekran);
    void on_slot_drag_release(const QPoint& ekran);
    void on_drag_start(const QPoint& ekran, int r_idx, const SinavGrubu& ev_obj);
    void on_drag_motion(const QPoint& ekran);
    void on_drag_release(const QPoint& ekran);
    void do_auto_scroll();
    // Satır indeksleri 0'dan; değişiklik yapıldıysa true.
    bool islem_tasi_veya_degistir(int source_idx, int target_idx, const SinavGrubu& source_ev);
    void goster_mini_uyari(const QString& baslik, const QString& mesaj, int sure = 1000);
    // Bırakılmamış bir sürüklemeden kalan etiket: bir sonraki basış onu
    // kaldırır ve o türün sürüklemesini bitirir.
    void kalan_etiketi_kaldir(bool oturum);

    SurukleBirakArayuzu* app;

    // ------------------------------------------------------------ sürükleme durumu
    std::optional<GrupSuruklemesi> drag_data;
    int drag_start_x = 0, drag_start_y = 0;
    std::optional<int> slot_drag_data;   // kaynak satır indeksi (0'dan)
    int slot_drag_start_x = 0, slot_drag_start_y = 0;
    QPointer<QWidget> floating_widget;
    bool auto_scrolling = false;
    int scroll_dir = 0;
    int scroll_speed = 50;
    int scroll_step = 2;

private:
    void hareket(const QPoint& ekran, bool oturum);
    void etiketi_kaldir();
};
