// Takvim ızgarasının çizicisi: bir oturum listesini dört tuvale çizer
// (köşe, sınıf başlıkları, tarih/saat sütunu, hücreler). Ekranın alanlarına
// dokunmaz: çizeceklerini ve tuvallerini parametre olarak alır, ölçüleri döner.
#pragma once

#include "modeller/takvim_kayitlari.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TakvimTuvali;

// Izgaranın son çiziminin ölçüleri.
struct TakvimOlculeri {
    int t = 0;             // tarih/saat sütunu genişliği
    int c = 0;             // sınıf sütunu genişliği
    int r = 0;             // satır yüksekliği
    int saat_font = 12;
    int baslik_font = 12;
};

// Izgaranın dört tuvali ve onları taşıyan kap (tam ekranda genişliği ölçüdür).
struct TakvimIzgarasi {
    TakvimTuvali* top_left_canvas = nullptr;
    TakvimTuvali* header_canvas = nullptr;
    TakvimTuvali* left_canvas = nullptr;
    TakvimTuvali* main_canvas = nullptr;
    QWidget* table_container = nullptr;
};

// Çizimin görünüm ayarları.
struct TakvimGorunumu {
    double zoom_factor = 1.0;
    bool is_fullscreen = false;
    QString palet;   // bilinmeyen ad "🎨 Klasik Pastel" sayılır
};

// Sınıf seviyelerinin renk paletleri (ad, renkler).
extern const std::vector<std::pair<QString, QStringList>> PALETLER;
// Adı verilen paletin renkleri; bilinmeyen ad "🎨 Klasik Pastel" sayılır.
const QStringList& palet_renkleri(const QString& ad);

// Metni boşluklardan `max_chars_per_line` karakterlik satırlara böler.
std::vector<std::string> wrap_text_manually(const std::string& text, int max_chars_per_line);

// Bir hücre metninin sığdırılması: (yazı boyutu, yazılacak metin).
std::pair<int, QString> hucre_metnini_sigdir(const QString& metin, int c, int r, double z);

// Son satırın altındaki "+ Yeni Satır" butonunun çerçevesi (sol tuvalde);
// butona basılınca `tiklaninca` çalışır.
QWidget* satir_ekle_cercevesi_kur(TakvimTuvali* left_canvas, std::function<void()> tiklaninca);

// Izgarayı çizer ve ölçülerini döner; boş listede hiçbir şey çizmez ve boş
// döner. `add_frame` (satir_ekle_cercevesi_kur) son satırın altına yerleşir.
std::optional<TakvimOlculeri> takvimi_ciz(const std::vector<TakvimOturumu>& oturumlar,
                                          const std::vector<std::string>& tum_siniflar, const TakvimIzgarasi& izgara,
                                          const TakvimGorunumu& gorunum, QWidget* add_frame);
