// Sınav takvimi ekranı: ders sepeti, takvim üretimi (işçi iş parçacığında),
// dört tuvalli takvim ızgarası, satır düzenleme ve geri alma, sürükle-bırak,
// kayıtlı takvimler ve PDF seçenekleri.
//
// Takvimin durumu ve kuralları pencere içermeyen takvim modelindedir
// (takvim_modeli.h): ekran modeli gösterir, kullanıcıya sorar ve modelin
// sonuçlarını iletiye çevirir. Veritabanına yalnız takvim deposu
// (cizelge_kayitlari) ve ayarlar üzerinden gider. Yardımcılar ekranın
// alanlarına yazmaz: ızgara çizici çizeceklerini parametre olarak alır, sepet
// servisi modelle çalışır, sürükle-bırak motoru ekrana SurukleBirakArayuzu
// üzerinden ulaşır. Düzenlemeler kaydedilene kadar bellekte kalır; yalnız
// sepet ve renk seçimleri hemen ayar olarak yazılır.
//
// Hiçbir hata bir olay işleyicisinden dışarı kaçmaz: her işlem yakalar,
// konsola bir satır yazar ve ekran çalışmaya devam eder. Ekranı boş ya da
// eski gösterecek bir okuma hatası (sınıf ve ders listesi, kayıtlı takvimler,
// sepet, okulun kapasitesi) ayrıca nedeniyle birlikte "Hata" bildirimiyle
// gösterilir.
#pragma once

#include "modeller/takvim_kayitlari.h"
#include "ui/sinav_programi/surukle_birak.h"
#include "ui/sinav_programi/takvim_cizici.h"
#include "ui/sinav_programi/takvim_modeli.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct EkranBaglami;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTimer;
class QVBoxLayout;
class TakvimTuvali;

class SinavProgramiEkrani : public QWidget, public SurukleBirakArayuzu {
    Q_OBJECT
public:
    static inline const QString KAYITLI_TAKVIMLER = QStringLiteral("Kayıtlı Takvimler");
    static inline const QString TUM_MUFREDAT = QStringLiteral("Tüm Müfredat Dersleri");
    static inline const QString ONCE_DERS_EKLE = QStringLiteral("Önce Ders Ekleyin");
    static inline const QString YENI_SAAT = QStringLiteral("Yeni Saat");
    static inline const QString VARSAYILAN_PALET = QStringLiteral("🏢 Soft Kurumsal");
    static constexpr int GECMIS_SINIRI = TakvimModeli::GECMIS_SINIRI;

    // Takvim motorunun imzası; testler tohumlu bir motor takabilir.
    using Planlayici = std::function<std::vector<SinavGunu>(
        const std::vector<SepetKalemi>&, int, const std::map<std::string, int>&, std::chrono::year_month_day,
        bool, int, bool)>;
    // Boş işlev gerçek motoru geri koyar. Önceki kancayı döner.
    static Planlayici planlayici_kancasi_kur(Planlayici kanca);

    explicit SinavProgramiEkrani(QWidget* master = nullptr, EkranBaglami* baglam = nullptr);
    ~SinavProgramiEkrani() override;

    // ------------------------------------------------------------ durum
    // Takvimin durumu (sepet, sınav dersleri, sınıflar, oturumlar, geri alma
    // geçmişi, gösterilen takvimin adı, seçili satır) ve kuralları.
    TakvimModeli& takvim() override { return model_; }
    const TakvimModeli& takvim() const { return model_; }

    // Görünümün kendi durumu (yalnız ekran yazar).
    std::vector<QCheckBox*> sinif_cbs;
    QStringList ders_saatleri;
    double zoom_factor = 1.0;
    QWidget* add_frame = nullptr;
    std::unique_ptr<SurukleBirakMotoru> surukle_motoru;
    std::optional<TakvimOlculeri> _last_dims;
    bool is_fullscreen = false;
    QTimer* _resize_timer = nullptr;

    // ------------------------------------------------------------ widget'lar
    QFrame* sol_panel = nullptr;
    QFrame* sag_panel = nullptr;
    QComboBox *cb_gun = nullptr, *cb_ay = nullptr, *cb_yil = nullptr, *cb_sure = nullptr;
    QCheckBox* chk_zorla = nullptr;
    QComboBox *cb_saat1_1 = nullptr, *cb_saat1_2 = nullptr, *cb_saat2_1 = nullptr, *cb_saat2_2 = nullptr;
    QCheckBox *sw_ortak_sinav = nullptr, *sw_bagimsiz_sinav = nullptr;
    QCheckBox* chk_tum_siniflar = nullptr;
    QScrollArea* scroll_siniflar = nullptr;
    QComboBox* cb_ders = nullptr;
    QScrollArea* sepet_scroll = nullptr;
    QPushButton* btn_olustur = nullptr;
    QPushButton *btn_sepete_ekle = nullptr, *btn_sepeti_temizle = nullptr;
    QWidget* header_container = nullptr;
    QLabel* lbl_baslik = nullptr;
    QWidget* fs_btn_frame = nullptr;
    QPushButton *btn_tam_ekran = nullptr, *btn_geri_al = nullptr;
    QComboBox* cb_palet = nullptr;
    QPushButton *btn_zoom_in = nullptr, *btn_zoom_out = nullptr;
    QWidget* fs_tools_container = nullptr;
    QFrame* load_frame = nullptr;
    QComboBox *cb_load_program = nullptr, *cb_donem = nullptr, *cb_yazili = nullptr;
    QPushButton *btn_kaydet_ust = nullptr, *btn_sil_ust = nullptr, *btn_pdf_ust = nullptr;
    QFrame* edit_frame = nullptr;
    QLabel *lbl_edit_baslik = nullptr, *lbl_secili_ders = nullptr;
    QComboBox *cb_edit_gun = nullptr, *cb_edit_ay = nullptr, *cb_edit_yil = nullptr, *cb_edit_saat = nullptr;
    QPushButton* btn_guncelle = nullptr;
    QWidget* table_container = nullptr;
    TakvimTuvali *top_left_canvas = nullptr, *header_canvas = nullptr, *left_canvas = nullptr,
                 *main_canvas = nullptr;
    QScrollBar *v_scroll = nullptr, *h_scroll = nullptr;

    // ------------------------------------------------------------ işlemler
    void veritabanini_guncelle();
    void build_ui();
    void verileri_yukle();
    void sure_degisti(const QString& secim);
    void on_sw_ortak();
    void on_sw_bagimsiz();
    void tum_siniflari_sec_tetikle();
    // Ekran noktasının altındaki satır (1'den); tuvallerin dışında boş.
    std::optional<int> winfo_containing(int rootX, int rootY) override;
    // Takvim deposunun (kapasite, sınıf mevcutları) çifti. Okunamazsa
    // nedeniyle "Hata" bildirimi gösterir ve hatayı çağırana geçirir: işlem
    // durur, kapasite 0 sanılmaz.
    std::pair<int, std::map<std::string, int>> okul_kapasite_ve_mevcutlari_getir() override;
    Q_INVOKABLE void goster_otomatik_kapanan_uyari(const QString& baslik, const QString& mesaj, int sure = 3500) override;
    void _create_tooltip(QWidget* widget, const QString& text);
    void pdf_hazirla();

    void gecmisi_kaydet();
    void geri_al();
    void gecmisi_temizle();

    void sepeti_kaydet();
    void sepeti_yukle();
    void sepeti_temizle();
    void sepete_ekle();
    void sepeti_ciz();
    void sepetten_sil(int idx);

    void programi_olustur();
    void on_program_success(QWidget* progress_win, std::vector<SinavGunu> gecerli_gunler, const QString& s1_1,
                            const QString& s1_2, const QString& s2_1, const QString& s2_2);
    void on_program_error(QWidget* progress_win, const QString& hata_mesaji);

    void kayitli_programlari_getir();
    void kayitli_program_secildi(const QString& secim);
    void kayitli_program_sil();
    void programi_kaydet();

    void tabloyu_yenile();
    void hizli_boyut_guncelle(bool force = false) override;
    void zoom_in();
    void zoom_out();
    void toggle_fullscreen();
    void on_container_configure();
    void bind_mouse_scroll(QWidget* widget);
    void on_main_canvas_click(const QPoint& yerel, const QPoint& ekran);
    void on_left_canvas_click(const QPoint& yerel, const QPoint& ekran);
    void on_canvas_motion(const QPoint& yerel, const QPoint& ekran);
    void on_left_canvas_motion(const QPoint& yerel, const QPoint& ekran);
    void _mouse_scroll(int delta);

    void yeni_slot_ekle();
    void slot_sil(int idx);
    void satir_duzenle(int idx) override;
    void secili_satiri_guncelle();

    // Dikey görünümün üst kenarı (0..1) ve taşıma / birim kaydırma.
    double dikey_kesir() const;
    void dikey_tasi(double kesir);
    void dikey_kaydir(int birim) override;

    // "GG.AA.YYYY" (" - " sonrası yok sayılır) -> "Pazartesi" ... "Pazar";
    // tarih okunamazsa "Pazartesi". Son 128 girdi saklanır.
    static std::string _cached_gun_bul(const std::string& tarih_str);
    // "GG.AA.YYYY" gerçek bir takvim günüyse o gün.
    static std::optional<std::chrono::year_month_day> tarih_oku(const std::string& tarih);
    // Bir grubun öğrenci yükü.
    static int grup_yuku(const SinavGrubu& g, const std::map<std::string, int>& mevcutlar);

    EkranBaglami* baglam() const { return baglam_; }

    // SurukleBirakArayuzu
    QWidget* etiket_sahibi() override { return this; }
    QRect hucre_alani() const override;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    QWidget* ana_pencere() const;
    void sag_duzeni_kur();
    void kaydirma_cubuklarini_guncelle();
    void bekleme_penceresi_kapat();
    // Seçim bırakıldıysa (silme, geri alma, yükleme, üretim) "Seçili Oturumu
    // Düzenle" etiketi eski satırı göstermeye devam etmez.
    void secim_etiketini_esitle();
    // Müfredat durumlarını takvim deposundan okuyan işlev (sepete ekleme için).
    static MufredatKaynagi mufredat_kaynagi();
    // İşaretli sınıf kutularının adları, kutu sırasıyla.
    std::vector<std::string> isaretli_siniflar() const;
    // Sınıf kutularını ve "Tümünü Seç"i temizler.
    void sinif_kutularini_temizle();
    // Sepetin değişikliğini sıralar, saklar ve çizer. Saklanamazsa sepet
    // `onceki` olur, o çizilir, "Hata" gösterilir ve false döner.
    bool sepet_degisikligini_sakla(std::vector<SepetKalemi> onceki);
    // Üretimden önce: artık kayıtlı olmayan ders ve sınıflar sepetten
    // çıkarılır; çıkan olduysa saklanır, adları bildirilir ve false döner
    // (takvim oluşturulmaz). Kayıtlar okunamazsa hata çağırana geçer.
    bool sepeti_kayitlarla_esitle();

    TakvimModeli model_;
    EkranBaglami* baglam_ = nullptr;
    QVBoxLayout* sag_duzen_ = nullptr;
    QGridLayout* fs_duzen_ = nullptr;
    QGridLayout* siniflar_duzen_ = nullptr;
    QVBoxLayout* sepet_duzen_ = nullptr;
    QWidget* zorla_bosluk_ = nullptr;
    QPointer<QWidget> bekleme_;
    QPointer<QWidget> tooltip_;
    bool tekerlek_bagli_ = false;
};
