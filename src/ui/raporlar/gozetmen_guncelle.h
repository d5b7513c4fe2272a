// Gözetmen düzenleyicisi: kayıtlı bir dağıtımın salonlarını gözetmenleriyle
// ve hiçbir salona atanmamış öğretmenleri gösterir; öğretmenler salonlar
// arasında ve boştakiler listesine sürüklenir, "Değişiklikleri Kaydet" ile
// gözetmenler kaydın salon haritalarına (`_gozetmen`) yazılır ve kayıt
// bütünüyle yeniden saklanır.
//
// Pencere belgeler ekranının açık kaydını (AcikDagitim) alır ve kaydı
// yalnız onun gozetmenleri_kaydet işlemiyle değiştirir; belgeler ekranı bu
// işlemin yaydığı sinyalle kaydı yeniden gösterir. Pencere ekranı tanımaz.
// Belgeler ekranı bu arada başka kayda geçip dönse, kapanıp yeniden kurulsa
// da kaydın açık nesnesi aynıdır: ekranın o kayıt üzerindeki takasları
// korunur. Kaydetme başarısız olursa (kayıt silinmiş ya da aynı adla yeniden
// dağıtılıp yeni id almışsa da) kayıt ve veritabanı eski halinde kalır,
// pencere açık kalır.
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"
#include "arayuz/pencere_kiti/surukleme.h"
#include "ui/raporlar/acik_dagitim.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class GozetmenGuncelleEkrani : public AkilliToplevel {
    Q_OBJECT
public:
    static inline const QString BOS_METIN = QStringLiteral("[ BOŞ - BURAYA SÜRÜKLEYİN ]");

    GozetmenGuncelleEkrani(QWidget* master, std::shared_ptr<AcikDagitim> dagitim);

    Q_INVOKABLE void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3500);

    void load_data();
    void build_ui();
    void render_lists();
    // Sürükleme: etiket 2 px'ten fazla uzaklaşınca açılır, işaretçinin 10 px
    // sağ altında durur; kenar kaydırması yok.
    void on_drag_start(QPoint global, const QString& src_type, const QString& teacher, const QString& src_salon);
    void on_drag_motion(QPoint global);
    void on_drag_release(QPoint global);
    // Bırakma hedefine göre taşımayı uygular (on_drag_release'in çekirdeği).
    // hedef_tur: "ROOM", "UNASSIGNED" ya da boş.
    void birak(const QString& hedef_tur, const QString& hedef_salon);
    void kaydet();

    // Saklanan değer bir ad mı: kırpılmış, boş değil ve "..." ile başlamıyor.
    static bool gozetmen_adi_mi(const std::string& deger);

    // ---- alanlar
    std::map<QString, QString> room_assignments;   // salon -> gözetmen ("" yok)
    QStringList all_teachers;
    QStringList unassigned_teachers;
    struct SurukleVerisi {
        QString src_type;
        QString teacher;
        QString src_salon;
    };
    kit::Surukleme<SurukleVerisi> surukleme;
    const std::optional<SurukleVerisi>& drag_data() const { return surukleme.veri(); }
    QWidget* floating_widget() const { return surukleme.kart(); }

    QPushButton* btn_kaydet = nullptr;
    QVBoxLayout* salon_listesi = nullptr;
    QVBoxLayout* ogretmen_listesi = nullptr;
    QWidget* ogretmen_alani_ic = nullptr;

    // Salon kartlarının sırası (sinif_mantikli_sirala).
    std::vector<QString> sirali_salonlar() const;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void surukleme_bagla(QWidget* w, const QString& tur, const QString& ogretmen, const QString& salon);
    QWidget* yuzen_etiket_kur(const SurukleVerisi& veri);

    std::shared_ptr<AcikDagitim> dagitim_;
};
