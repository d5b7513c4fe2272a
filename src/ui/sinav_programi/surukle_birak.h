// Takvim ızgarasının sürükle-bırak motoru: oturum sürüklemesi (iki satırın
// gruplarını takas eder) ve ders grubu sürüklemesi (grubu başka satıra taşır,
// hedefte aynı sınıfları paylaşan grupları kaynağa geri takas eder; çakışma ve
// kapasite denetimiyle). Bütün sürükleme durumu ekranın alanlarındadır.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <QPoint>
#include <QString>

class SinavProgramiEkrani;

class SurukleBirakMotoru {
public:
    explicit SurukleBirakMotoru(SinavProgramiEkrani* arayuz) : app(arayuz) {}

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

    SinavProgramiEkrani* app;

private:
    void hareket(const QPoint& ekran, bool oturum);
    void etiketi_kaldir();
};
