// Görünüm modunu izleyen küçük yardımcılar: bir widget'ın zemini ya da yazı
// rengi bir renk çiftine bağlanır ve açık/koyu geçişinde kendiliğinden yeniden
// boyanır. Ana veri ekranlarının ortak sol paneli ve karşılama alanı da buradadır.
#pragma once

#include "arayuz/renkler/renkler.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QVBoxLayout;

namespace kit {

// `w`nin zeminini `cift`e bağlar:
//   "#<ad> { background-color: <renk>; border-radius: <kose>px; <ek> }"
// Adı boşsa widget'a kendine özgü bir ad verilir; stil sayfası yalnız ona
// uyar, çocuklarına geçmez.
void arka_plan_bagla(QWidget* w, const renkler::RenkCifti& cift, int kose = 0, const QString& ek = {});

// `w`nin yazı rengini `cift`e bağlar: "color: <renk>;" ve saydam_zemin
// doğruysa ardından "background: transparent;".
void yazi_rengi_bagla(QWidget* w, const renkler::RenkCifti& cift, bool saydam_zemin = false);

// `w`nin yazı rengi bir durum rengidir (bildirim başlıkları: "#2b9348" ...):
// `zemin` üzerinde okunur tonuyla (renkler::okunur_renk; açık temada
// koyulaşır) "color: <ton>; background: transparent;", görünüm değişince yeniden.
void durum_rengi_bagla(QWidget* w, const QString& durum_rengi, const renkler::RenkCifti& zemin);

// Ana veri ekranlarının sol paneli: "solPanel" adlı, en az 250 px genişliğinde,
// yatayda sabit, 10 px kavisli, RENK_SOL_PANEL zeminli çerçeve ve içindeki
// dikey düzen (kenar boşlukları 10, üstte `ust_bosluk`).
struct SolPanel {
    QFrame* cerceve;
    QVBoxLayout* duzen;
};
SolPanel sol_panel_kur(QWidget* ust, int ust_bosluk = 10);

// Verilen genişlik bir alt sınırdır: widget'ın metni (yazı tipi, dolgu ve
// simgesiyle) sığmıyorsa en az genişliği metnin gerektirdiği kadar olur.
// Yazı tipi ve stil sayfası verildikten sonra çağrılır. Genişliği döner.
int en_az_genislik(QWidget* w, int genislik);

// Açılır menünün genişliği en az `genislik`; metin sığmıyorsa menü metne göre
// genişler (stil sayfasının dolgusu ve açma okunun yeri dahil). Ölçülen metin
// öğelerin en uzunu ya da yalnız gösterilen metindir (seçili öğe, seçim yoksa
// yer tutucu). Öğeler, seçim, yazı tipi ya da stil değiştikçe yeniden
// ayarlanır. Sabit ölçüde menünün genişliği sabittir, aksi halde en az
// genişliğidir.
enum class MenuOlcusu { EnUzunOge, GosterilenMetin };
void menu_metnine_gore_genislik(QComboBox* menu, int genislik, MenuOlcusu olcu = MenuOlcusu::EnUzunOge,
                                bool sabit = true);

// Kendi zemin rengi ve beyaz yazısı olan (stil sayfalı) bir açılır menünün
// listesi temanın açılır pencere renklerini alır: zemin RENK_POPUP_ARKAPLAN,
// yazı RENK_METIN_ANA, seçili satır RENK_BILGI üzerinde beyaz. Menünün beyaz
// yazısı listeye geçmez (açık temada açık zemin üzerinde beyaz yazı olurdu).
void acilir_listeyi_temaya_bagla(QComboBox* menu);

// Sol panel başlığı: 14 px kalın, ortalı, RENK_METIN_ANA renginde, saydam zeminli.
QLabel* panel_basligi(const QString& metin, QWidget* ust);

// Ekranın sağ tarafında, henüz seçim yapılmamışken duran karşılama metni: sol
// üst köşesi alanın genişliğinin %8'inde, yüksekliğinin %15'inde duran, sola
// yaslı, 14 px, RENK_METIN_SONUK renginde düz metin.
class KarsilamaAlani : public QWidget {
public:
    KarsilamaAlani(const QString& metin, QWidget* ust);

protected:
    void resizeEvent(QResizeEvent* olay) override;

private:
    QLabel* etiket_;
};

}  // namespace kit
