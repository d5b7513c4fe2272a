// Sınav takviminin PDF seçenekleri penceresi: hangi sınıf seviyelerinin
// sütun alacağı ve hücrelerin renkli olup olmayacağı (`pdf_renkli_cikti`).
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "modeller/takvim_kayitlari.h"

#include <QPoint>
#include <QStringList>

#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QFrame;

class SecimliPdfPopup : public AkilliToplevel {
    Q_OBJECT
public:
    SecimliPdfPopup(QWidget* master, std::vector<TakvimOturumu> current_schedule, std::vector<std::string> tum_siniflar,
                    std::string program_adi);

    // Sınıf adlarından seviyeler: yalnız rakamlı olanlar sayı sırasıyla önce, diğerleri sonra.
    static QStringList seviye_listesi_kur(const std::vector<std::string>& siniflar);

    void tumunu_sec();
    void secimleri_kaldir();
    void pdf_olustur();
    // İşaretli seviyeler, liste sırasıyla.
    QStringList secilen_seviyeler() const;

    std::vector<TakvimOturumu> current_schedule;
    std::vector<std::string> tum_siniflar;
    std::string program_adi;
    QStringList seviye_listesi;
    std::vector<QCheckBox*> seviye_kutulari;
    QCheckBox* chk_renkli = nullptr;
    QFrame* main_frame = nullptr;
    QPushButton* btn_olustur = nullptr;   // "PDF Oluştur"

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    QPoint pencere_konumu_;
};

// Ekranın "PDF Hazırla" girişi: pencereyi kurar ve gösterir.
SecimliPdfPopup* pdf_secim_penceresi_ac(QWidget* master, const std::vector<TakvimOturumu>& current_schedule,
                                        const std::vector<std::string>& tum_siniflar, const std::string& program_adi);
