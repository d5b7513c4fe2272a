// Sınav belgeleri ekranı: kayıtlı dağıtımları listeler (en yenisi önce),
// seçileni üç sekmede gösterir (sınıfların sınav yeri çizelgeleri, salon
// oturma planları, salon yoklama çizelgeleri), salon planlarında sürükle-bırak
// ile koltuk takası yapar (her takas kaydı hemen yeniden yazar), kayıtları
// kişisel sınav şablonlarıyla birlikte siler, belge PDF'lerini ister ve
// gözetmen düzenleyicisini açar.
//
// Ekran açık kaydın (AcikDagitim) bir görünümüdür: kaydı yalnız onun
// işlemleriyle değiştirir; gözetmen düzenleyicisi aynı nesneyi alır ve
// kaydettiğinde ekran kaydı yeniden gösterir. Hiçbir hata bir olay
// işleyicisinden dışarı kaçmaz: kullanıcı nedenini "Hata" bildiriminde görür
// ve ekran çalışmaya devam eder. PDF düğmeleri belgeyi işçi iş parçacığında
// üretir; üretim sürerken tıklamaları yok sayarlar.
#pragma once

#include "arayuz/pencere_kiti/surukleme.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "ui/raporlar/acik_dagitim.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

class RaporEkrani : public QWidget {
    Q_OBJECT
public:
    static inline const QString BASLIK_BOS = QStringLiteral("Lütfen Sol Taraftan Bir Sınav Seçin");
    static inline const QString GOREVLI_YOK = QStringLiteral("BOŞ (Görevli Yok)");
    static constexpr int PLAN_DILIMI = 10;    // bir olay döngüsü turunda çizilen salon kartı
    static constexpr int LISTE_DILIMI = 5;    // bir turda çizilen tablo
    static constexpr int HUCRE_G = 145;
    static constexpr int HUCRE_Y = 85;
    // Planlar sekmesinde sürüklemenin kenar kaydırması: 80 px'lik bantlar,
    // adım 3..15 birim (başlangıçta 6); bir birim 3 px.
    static constexpr kit::KenarKaydirmasi KENAR_KAYDIRMASI{80, 6, 3, 12};
    static constexpr int KAYDIRMA_BIRIMI_PX = 3;

    // `master`: ana pencere (gözetmen düzenleyicisinin sahibi).
    explicit RaporEkrani(QWidget* master = nullptr, QWidget* ust = nullptr);
    ~RaporEkrani() override;

    Q_INVOKABLE void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3000);

    // ---- işlemler
    void gecmis_yukle();
    void gecmis_tumunu_sil();
    void gecmis_sil(long long id);
    void raporlari_goster(long long id, const QString& isim);
    void _agac_listeleri_sessiz_yenile();
    void _hucre_gorsel_guncelle(const QString& salon, const QString& kod);
    void ogrenci_takas(const QString& k_salon, const QString& k_sira, const QString& h_salon, const QString& h_sira);
    void pdf_plan_liste_hazirla();
    void pdf_yoklama_hazirla();
    void ac_gozetmen_guncelle();

    // Sürükle-bırak (işaretçi olayları bunları çağırır; konumlar ekran koordinatı).
    // Kart 2 px'ten fazla uzaklaşınca açılır, işaretçinin 5 px sağ altında durur.
    void on_drag_start(const QString& salon, const QString& sira, QPoint global);
    void on_drag_motion(QPoint global);
    void on_drag_release(QPoint global);

    // ---- saf kurallar
    // Koltuk kartı metni (dört satır); `ogr` null ise boş koltuk.
    static QString koltuk_metni(const QString& kod, const KayitliOgrenci* ogr);
    // Ekranda gösterilen biçimi: ayraçları çizecek yazı tipi yoksa benzerleri.
    static QString gorunen_metin(const QString& metin);
    // `_gozetmen` olduğu gibi; yoksa "BOŞ (Görevli Yok)".
    static QString gozetmen_metni(const KayitliSalon& salon);
    // Özet satırları: (seviye, ders) -> sayı, seviye ve ders sırasında.
    static QStringList yoklama_ozeti(const std::vector<std::pair<std::string, std::string>>& sinif_ders);
    // Otomatik kaydırma: (yön, gecikme ms, adım) — işaretçinin alan içindeki y'sine göre.
    using KaydirmaKarari = kit::KaydirmaKarari;
    static KaydirmaKarari kaydirma_karari(int ust, int yukseklik, int isaretci_y) {
        return kit::kaydirma_karari(KENAR_KAYDIRMASI, ust, yukseklik, isaretci_y);
    }

    // ---- alanlar (testler için açık)
    std::optional<long long> secili_dagitim_id;
    // Gösterilen kayıt; gözetmen düzenleyicisi aynı nesneyi alır.
    std::shared_ptr<AcikDagitim> current_report_data;
    QString current_report_name;
    // Gösterilen kaydın modeli; kayıt yoksa boş.
    const DagitimKaydi* kayit() const { return current_report_data ? &current_report_data->kayit() : nullptr; }
    std::map<long long, QPushButton*> kayit_butonlar;
    std::map<std::pair<QString, QString>, QFrame*> seat_frames;
    std::map<std::pair<QString, QString>, QLabel*> seat_labels;

    // Sürüklenen koltuk: kaynak salon, koltuk kodu ve öğrencisi.
    struct SurukleVerisi {
        QString salon;
        QString sira;
        KayitliOgrenci ogr;
    };
    kit::Surukleme<SurukleVerisi> surukleme;
    const std::optional<SurukleVerisi>& drag_data() const { return surukleme.veri(); }
    QWidget* floating_widget() const { return surukleme.kart(); }
    int _render_id = 0;
    int _liste_id = 0;   // liste çizimlerinin sayacı

    // Widget'lar
    QLabel* lbl_baslik = nullptr;
    QPushButton* btn_tumunu_sil = nullptr;
    QPushButton* btn_pdf_plan = nullptr;
    QPushButton* btn_pdf_yoklama = nullptr;
    QPushButton* btn_gozetmen = nullptr;
    QTabWidget* sekmeler = nullptr;
    QScrollArea* kayit_alani = nullptr;
    QVBoxLayout* kayit_listesi = nullptr;
    QScrollArea* alan_listeler = nullptr;
    QScrollArea* alan_planlar = nullptr;
    QScrollArea* alan_yoklama = nullptr;
    QVBoxLayout* ic_listeler = nullptr;
    QVBoxLayout* ic_planlar = nullptr;
    QVBoxLayout* ic_yoklama = nullptr;

    // Belge üreticileri (testler değiştirebilir); işçi iş parçacığında
    // çağrılır. Boş model "seçili kayıt yok" demektir.
    using BelgeUretici = std::function<BelgeSonucu(const DagitimKaydi& kayit, const std::string& ad)>;
    static BelgeUretici& plan_uretici_ref();
    static BelgeUretici& yoklama_uretici_ref();

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void arayuzu_kur();
    void sekmeleri_bosalt();
    void secimi_unut();
    void kayit_butonlarini_boya();
    // Açık bir kaydın gözetmenleri kaydedildi (ekran o kaydı göstermiyor
    // olsa da): kaydı yeniden gösterir ve başarıyı bildirir.
    void gozetmenler_kaydedildi(long long id, const QString& ad);
    void plan_dilimi_ciz(int cizim_no, std::vector<std::string> salonlar, size_t bas);
    void salon_karti_ciz(const KayitliSalon& salon);
    struct ListeVerisi;
    void sinif_dilimi_ciz(int cizim_no, std::shared_ptr<ListeVerisi> veri, size_t bas);
    void yoklama_dilimi_ciz(int cizim_no, std::shared_ptr<ListeVerisi> veri, size_t bas);
    void hucre_boya(QFrame* hucre, QLabel* etiket, bool dolu);
    void hucre_suruklenebilir(QFrame* hucre, QLabel* etiket, bool evet);
    void belge_uret(QPushButton* dugme, const BelgeUretici& uretici);
    std::optional<std::pair<QString, QString>> koltuk_bul(QPoint global) const;
    QWidget* yuzen_kart_kur(const SurukleVerisi& veri);

    QWidget* master_ = nullptr;
    QWidget* ic_planlar_w_ = nullptr;
};
