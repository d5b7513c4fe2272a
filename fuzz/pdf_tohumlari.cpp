// PDF okuyucusunun bulanık testi için tohum dosyaları üretir (araçlanmaz).
//
//   pdf_tohumlari <klasör>        # QT_QPA_PLATFORM=offscreen ile
//
// Testlerin PDF üreticileriyle (QPdfWriter) sınıf listesi, iki ders programı
// düzeni, her çizim biçiminde birleştirilmiş hücreli ızgaralar, Form
// XObject'e taşınmış, döndürülmüş/kırpılmış, şifreli ve kendini çağıran
// formlu sayfalar yazar. Her dosyanın bir de "acik_" eşi vardır: akışlar
// sıkıştırılmamış, nesne akışı yok, gömülü yazı tipi dosyaları atılmış;
// içerik akışı düz metin olduğundan değişimler doğrudan çizim ve metin
// işleçlerine dokunur (ve dosya küçüktür). Ayrıca elle kurulmuş küçük
// sayfalar: Type0/Identity-H yazı tipi (/W, ToUnicode bfchar/bfrange),
// /Differences'lı basit yazı tipi, Type3, metin durumu işleçleri, satır içi
// resim, eğriler, kırpma yolları, iç içe formlar; notlu sayfalar
// (fikstur::notlu_pdf_yaz).
//
// Aynı kaynaktan her çalışmada bayt bayt aynı dosyalar çıkar (bulanık testin
// sabit turu girdilerini bunlardan türetir): qpdf'in rastgele baytları
// (şifreleme anahtarı, tuzlar, IV'ler) sabit tohumlu bir üreteçten gelir;
// QPdfWriter'ın yazdığı oluşturma tarihi ve qpdf'in saatten türettiği
// belge kimliği (/ID) aynı uzunlukta sabit değerlerle değiştirilir. Metinler
// makinenin yazı tipleriyle değil, deponun dağıttığı yazı tipleriyle (derleme
// klasörünün assets/'i, TOVALIN_KAYNAK_KOKU) ve sabit çizim ayarlarıyla
// yazılır: program kendi fontconfig ayarını kurar, sistemin yazı tiplerini ve
// ayarlarını (ör. ipucu biçimi: harf aralıkları) görmez.
#include "platform/pdf_okuma/notlu_pdf.h"
#include "platform/pdf_okuma/pdf_fikstur.h"
#include "platform/pdf_okuma/siskin_pdf.h"
#include "servisler/ders_plani_okuyucu/program_fiksturu.h"
#include "servisler/kagit_matbaasi/gorunum_sablonlari.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <qpdf/RandomDataProvider.hh>

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// qpdf'in rastgele baytları: sabit tohumlu splitmix64 (yalnız tohum üretimi için;
// şifreli tohumların gizli bir yanı yoktur).
class SabitRastgele : public RandomDataProvider {
  public:
    void provideRandomData(unsigned char* veri, size_t uzunluk) override {
        for (size_t i = 0; i < uzunluk; ++i) {
            if (i % 8 == 0) durum_ = sonraki();
            veri[i] = static_cast<unsigned char>(durum_ >> (8 * (i % 8)));
        }
    }

  private:
    std::uint64_t sonraki() {
        std::uint64_t z = (sayac_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t sayac_ = 20240601;
    std::uint64_t durum_ = 0;
};

// Dosyadaki tarihlerin ve belge kimliklerinin (/ID) rakamlarını "1" ile örter:
// uzunluk aynı kaldığından xref konumları değişmez, tarih de geçerli kalır
// (1111-11-11 11:11:11). Şifreli dosyalarda tarih şifreli metindedir (kaynağı
// şifrelemeden önce sabitlenir); /ID şifrelenmez ve AES-256 anahtarına girmez.
void sabitle(const fs::path& yol) {
    std::string veri;
    {
        std::ifstream f(yol, std::ios::binary);
        if (!f) throw std::runtime_error(yol.string() + " okunamadı");
        veri.assign(std::istreambuf_iterator<char>(f), {});
    }
    static const std::regex tarih(R"(/(?:CreationDate|ModDate) *\(D:([0-9]{14}))");
    static const std::regex kimlik(R"(/ID *\[ *<([0-9a-fA-F]+)> *<([0-9a-fA-F]+)> *\])");
    std::vector<std::pair<std::size_t, std::size_t>> yerler;
    for (const std::regex* r : {&tarih, &kimlik})
        for (auto it = std::sregex_iterator(veri.begin(), veri.end(), *r); it != std::sregex_iterator(); ++it)
            for (std::size_t g = 1; g < it->size(); ++g)
                yerler.emplace_back(static_cast<std::size_t>(it->position(g)), static_cast<std::size_t>(it->length(g)));
    for (const auto& [bas, uzunluk] : yerler) veri.replace(bas, uzunluk, uzunluk, '1');
    std::ofstream f(yol, std::ios::binary | std::ios::trunc);
    if (!f.write(veri.data(), static_cast<std::streamsize>(veri.size())) || !f.flush())
        throw std::runtime_error(yol.string() + " yazılamadı");
}

// Akışlar sıkıştırılmadan, nesne akışı kullanılmadan yazılır.
void duz_yaz(QPDF& q, const fs::path& yol) {
    // QPDFWriter dosya adini kopyalamaz: ad yazma bitene dek yasamali.
    const std::string ad = yol.string();
    QPDFWriter w(q, ad.c_str());
    w.setStreamDataMode(qpdf_s_uncompress);
    w.setObjectStreamMode(qpdf_o_disable);
    w.setDeterministicID(true);
    w.write();
}

// Akışları açar, nesne akışlarını kaldırır, gömülü yazı tipi dosyalarını atar.
void acik_esini_yaz(const fs::path& giris, const fs::path& cikis) {
    QPDF q;
    q.processFile(giris.string().c_str());
    for (QPDFObjectHandle o : q.getAllObjects()) {
        if (!o.isDictionary() || !o.getKey("/Type").isNameAndEquals("/FontDescriptor")) continue;
        for (const char* k : {"/FontFile", "/FontFile2", "/FontFile3"}) o.removeKey(k);
    }
    duz_yaz(q, cikis);
}

QPDFObjectHandle ad(const char* a) { return QPDFObjectHandle::newName(a); }
QPDFObjectHandle dizi(const std::string& metin) { return QPDFObjectHandle::parse(metin); }

// Tek sayfalık, kaynakları ve içeriği elle verilmiş PDF.
void elle_yaz(const fs::path& yol, const std::string& kaynaklar, const std::vector<std::string>& icerikler,
              const std::string& sayfa_ekleri) {
    QPDF q;
    q.emptyPDF();
    QPDFObjectHandle sayfa = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] " + sayfa_ekleri + " >>");
    sayfa.replaceKey("/Resources", QPDFObjectHandle::parse(&q, kaynaklar));
    QPDFObjectHandle akislar = QPDFObjectHandle::newArray();
    for (const std::string& i : icerikler) akislar.appendItem(QPDFObjectHandle::newStream(&q, i));
    sayfa.replaceKey("/Contents", akislar);
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
    duz_yaz(q, yol);
}

void elle_kurulanlar(const fs::path& klasor) {
    const std::string tounicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "2 beginbfchar <0003> <0020> <0010> <00A0> endbfchar\n"
        "2 beginbfrange <0024> <003D> <0041> <0040> <0042> [<0130> <015E> <0009>] endbfrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    {   // Type0 / Identity-H
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle tu = q.makeIndirectObject(QPDFObjectHandle::newStream(&q, tounicode));
        QPDFObjectHandle yazi = QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type0 /BaseFont /Arimo /Encoding /Identity-H "
            "/DescendantFonts [ << /Type /Font /Subtype /CIDFontType2 /BaseFont /Arimo /DW 600 "
            "/W [ 3 [ 278 ] 16 [ 278 ] 36 61 667 64 [ 600 700 278 ] ] "
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >> ] >>");
        yazi.replaceKey("/ToUnicode", tu);
        QPDFObjectHandle kaynaklar = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle fontlar = QPDFObjectHandle::newDictionary();
        fontlar.replaceKey("/F1", q.makeIndirectObject(yazi));
        kaynaklar.replaceKey("/Font", fontlar);
        QPDFObjectHandle sayfa = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>");
        sayfa.replaceKey("/Resources", kaynaklar);
        sayfa.replaceKey("/Contents", QPDFObjectHandle::newStream(
                                          &q, "BT /F1 10 Tf 1 0 0 1 50 780 Tm <00240025000300260027> Tj\n"
                                              "0 -14 Td [<0024> -250 <0025> 1200 <0003> <0040> 3 <0041>] TJ\n"
                                              "14 TL T* <0042001000240003> Tj 2 Tc 3 Tw 90 Tz 1.5 Ts <00240003> Tj ET\n"
                                              "40 700 m 300 700 l 300 650 l 40 650 l h S 170 700 m 170 650 l S\n"));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
        duz_yaz(q, klasor / "elle_type0.pdf");
    }
    elle_yaz(klasor / "elle_basit.pdf",
             "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 90 "
             "/Widths [278 278 355 556 556 889 667 191 333 333 389 584 278 333 278 278 556 556 556 556 556 556 556 "
             "556 556 556 278 278 584 584 584 556 1015 667 667 722 722 667 611 778 722 278 500 667 556 833 722 778 "
             "667 778 722 667 611 722 667 944 667 667 611] "
             "/Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [32 /A 65 /space 66 /nbspace] >> >> "
             "/F2 << /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 32 /LastChar 33 /Widths [250] "
             "/FontDescriptor << /Type /FontDescriptor /MissingWidth 500 /Flags 32 >> >> "
             "/F3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
             "/CharProcs << >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 /Widths [500] >> "
             ">> >>",
             {"BT /F1 12 Tf 50 780 Td (AB CD ) Tj 0 -14 TD (EFGH) ' 1 2 (IJ KL) \" T* [(MN) -400 (OP)] TJ "
              "/F3 10 Tf (a a) Tj ET\n",
              "BT /F2 9 Tf 2 0 0 2 60 700 Tm (x y  z!) Tj ET q 0.5 0 0 0.5 10 10 cm 0 0 m 100 100 100 0 200 0 c "
              "300 0 l 300 50 250 50 v 200 50 150 50 y S Q\n",
              "q 10 10 200 200 re W n 20 20 100 50 re f 20 70 m 120 70 l 120 120 l b* "
              "BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\x02\x03\x04 EI Q 0 0 m 50 0 l << /Sozluk [1 2] >> 3 4 l S\n"},
             "/Rotate 90 /CropBox [20 20 500 800]");
    // Uç değerler: dev /FirstChar, /Rotate, CID ve /Differences kodları, dev ve
    // minik sayılar (PDF sayılarında üs yazımı yoktur).
    const std::string dev = "1" + std::string(38, '0') + ".0", minik = "0." + std::string(37, '0') + "1";
    elle_yaz(klasor / "elle_uc_degerler.pdf",
             "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
             "/FirstChar 9223372036854775807 /Widths [667 (x) 667 722] "
             "/Encoding << /Differences [4294967295 /space 9223372036854775807 /nbspace -5 /space] >> >> "
             "/F2 << /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [ << /DW -" + dev +
                 " /W [4294967295 [1 2] 9223372036854775807 0 5 -9223372036854775808 [3]] >> ] >> >> >>",
             {"BT /F1 " + dev + " Tf " + dev + " Tz " + dev + " Tc (AB CD) Tj /F2 -" + dev + " Tf [(\\000 ) -" + dev +
                  " (\\377\\377)] TJ ET\n" + dev + " 0 0 " + dev + " " + dev + " -" + dev +
                  " cm 0 0 m 1 0 l 1 1 l 0 1 l h S -" + minik + " 0 0 0 0 0 cm 0 0 1 1 re f\n"},
             "/Rotate 9999999990 /CropBox [" + dev + " -" + dev + " -" + dev + " " + dev + "]");
    {   // İç içe formlar (biri /Matrix'li, biri kaynaksız) ve Rotate -270
        QPDF q;
        q.emptyPDF();
        QPDFObjectHandle ic = q.makeIndirectObject(QPDFObjectHandle::newStream(&q, "0 0 m 80 0 l 80 40 l 0 40 l s\n"));
        ic.getDict().replaceKey("/Type", ad("/XObject"));
        ic.getDict().replaceKey("/Subtype", ad("/Form"));
        ic.getDict().replaceKey("/BBox", dizi("[0 0 100 100]"));
        ic.getDict().replaceKey("/Matrix", dizi("[0 1 -1 0 100 0]"));
        QPDFObjectHandle dis = q.makeIndirectObject(
            QPDFObjectHandle::newStream(&q, "q /Ic Do Q 1 0 0 1 100 0 cm /Ic Do 0 0 m 0 100 l S\n"));
        dis.getDict().replaceKey("/Type", ad("/XObject"));
        dis.getDict().replaceKey("/Subtype", ad("/Form"));
        dis.getDict().replaceKey("/BBox", dizi("[0 0 300 300]"));
        QPDFObjectHandle xler = QPDFObjectHandle::newDictionary();
        xler.replaceKey("/Ic", ic);
        xler.replaceKey("/Dis", dis);
        QPDFObjectHandle kaynaklar = QPDFObjectHandle::newDictionary();
        kaynaklar.replaceKey("/XObject", xler);
        dis.getDict().replaceKey("/Resources", kaynaklar);
        QPDFObjectHandle sayfa =
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] /Rotate -270 /CropBox [0 0 400 400] >>");
        sayfa.replaceKey("/Resources", kaynaklar);
        sayfa.replaceKey("/Contents",
                         QPDFObjectHandle::newStream(&q, "q 1 0 0 1 50 500 cm /Dis Do Q 50 50 400 300 re 250 50 m "
                                                         "250 350 l 50 200 m 450 200 l B\n"));
        QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(q.makeIndirectObject(sayfa)), false);
        duz_yaz(q, klasor / "elle_formlar.pdf");
    }
}

std::string xml_kacis(const std::string& s) {
    std::string r;
    for (char c : s) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            case '\'': r += "&apos;"; break;
            default: r += c;
        }
    }
    return r;
}

// Yalnız <kök>/assets/'teki yazı tiplerini, sabit çizim ayarlarıyla gösteren
// fontconfig ayarını geçici klasöre yazar ve süreç için etkinleştirir
// (QGuiApplication kurulmadan önce). Geçici klasörün yolunu döndürür.
fs::path yazi_tiplerini_sabitle() {
    const char* kok = std::getenv("TOVALIN_KAYNAK_KOKU");
    if (!kok || !fs::is_regular_file(fs::path(kok) / "assets" / "Arimo-Regular.ttf"))
        throw std::runtime_error("TOVALIN_KAYNAK_KOKU/assets/Arimo-Regular.ttf yok (derleme klasörü verilmeli)");
    std::string sablon = (fs::temp_directory_path() / "tovalin_tohum_yazi.XXXXXX").string();
    if (!::mkdtemp(sablon.data())) throw std::runtime_error("geçici klasör açılamadı");
    const fs::path gecici = sablon;
    const fs::path ayar = gecici / "fonts.conf";
    std::ofstream f(ayar, std::ios::binary);
    f << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      << "  <dir>" << xml_kacis(fs::absolute(fs::path(kok) / "assets").string()) << "</dir>\n"
      << "  <cachedir>" << xml_kacis((gecici / "onbellek").string()) << "</cachedir>\n"
      << "  <match target=\"font\">\n"
         "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
         "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
         "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
         "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
         "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
         "    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>\n"
         "    <edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>\n"
         "  </match>\n</fontconfig>\n";
    if (!f.flush()) throw std::runtime_error(ayar.string() + " yazılamadı");
    ::setenv("FONTCONFIG_FILE", ayar.c_str(), 1);
    ::unsetenv("FONTCONFIG_PATH");
    ::unsetenv("FONTCONFIG_SYSROOT");
    return gecici;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "kullanım: %s <klasör>\n", argv[0]);
        return 2;
    }
    fs::path yazi_ayari;
    try {
        yazi_ayari = yazi_tiplerini_sabitle();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tohum üretilemedi: %s\n", e.what());
        return 1;
    }
    struct Temizlik {
        fs::path yol;
        ~Temizlik() {
            std::error_code ec;
            fs::remove_all(yol, ec);
        }
    } temizlik{yazi_ayari};
    QGuiApplication uygulama(argc, argv);
    const fs::path klasor = argv[1];
    fs::create_directories(klasor);
    SabitRastgele rastgele;
    QUtil::setRandomDataProvider(&rastgele);
    std::vector<fs::path> uretilen;
    auto yol = [&](const std::string& ad) {
        uretilen.push_back(klasor / ad);
        return (klasor / ad).string();
    };
    // Türetilen dosyalar sabitlenmiş kaynaktan okur; sabitle iki kez çalışsa da aynıdır.
    auto sabitle_hepsi = [&] {
        for (const fs::path& p : uretilen) sabitle(p);
    };
    try {
        fikstur::sinif_listesi_yaz(yol("eokul_sinif_listesi.pdf"), 2, 6);
        program_fiksturu::eokul_programi_yaz(yol("eokul_programi.pdf"),
                                             {program_fiksturu::ornek_eokul_sayfasi("9. SINIF / A ŞUBESİ")});
        program_fiksturu::lejantli_program_yaz(yol("lejantli_program.pdf"),
                                               {program_fiksturu::ornek_lejant_sayfasi("Sınıf : 9 / A")});

        const fikstur::Izgara iz{{40, 120, 220, 300, 420}, {60, 80, 100, 140, 160}, {{1, 1, 2, 2}, {0, 3, 1, 1}}};
        const std::pair<fikstur::CizimKipi, const char*> kipler[] = {
            {fikstur::CizimKipi::Cizgi, "cizgi"},
            {fikstur::CizimKipi::Dikdortgen, "dikdortgen"},
            {fikstur::CizimKipi::DoluDikdortgen, "dolu_dikdortgen"},
            {fikstur::CizimKipi::DoluCizgi, "dolu_cizgi"},
            {fikstur::CizimKipi::KalemPoligonu, "kalem_poligonu"},
        };
        for (const auto& [kip, ad] : kipler) {
            fikstur::PdfYapici y(yol(std::string("izgara_") + ad + ".pdf"));
            y.yazi(45, 75, "Adı Soyadı", 9);
            y.yazi(125, 95, "ÇAĞLA ŞAHİN", 9);
            y.yazi(225, 120, "Coğraﬁ", 9);
            y.izgara(iz, kip);
            y.cerceve(40, 200, 300, 230);
            y.bitir();
        }
        fikstur::notlu_pdf_yaz(yol("notlu.pdf"));
        // Katmanlı ve alanlı şablonlar: temiz kopyanın katman ve alan yolları
        // (paylaşılan, kalıtılan kaynaklar, kaynaksız formlar ve not görünümleri, durumsuz düğmeler).
        test::katmanli_sablon_yaz(yol("katmanli.pdf"), true);
        test::kelime_islemci_formu_yaz(yol("kelime_islemci_formu.pdf"));
        test::form_uretici_alanlari_yaz(yol("form_uretici_alanlari.pdf"), false);
        test::durumsuz_dugmeler_yaz(yol("durumsuz_dugmeler.pdf"));
        const std::pair<test::Paylasim, const char*> paylasimlar[] = {
            {test::Paylasim::Kaynak, "kaynak"},       {test::Paylasim::Kalitim, "kalitim"}, {test::Paylasim::Basim, "basim"},
            {test::Paylasim::FormSayfa, "form_sayfa"}, {test::Paylasim::Resim, "resim"},     {test::Paylasim::Kaynaksiz, "kaynaksiz"},
        };
        for (const auto& [tur, ad] : paylasimlar) test::paylasilan_kaynakli_yaz(yol("paylasilan_" + std::string(ad) + ".pdf"), tur);
        test::katman_zinciri_yaz(yol("katman_zinciri.pdf"), 5);
        {
            // Artımlı kaydı tam ve yarıda kalmış (son nesnelerden sonra kesilmiş)
            // liste; startxref'i kaymış tam kayıt; çapraz başvuru akışıyla yazılmış
            // kaydın tamı ve startxref'inden önce kalmışı.
            auto sayfalar = [](const char* no) {
                return std::vector<std::vector<std::string>>{
                    {"9. SINIF / A ŞUBESİ SINIF LİSTESİ", std::string("1 ") + no + " AYŞE YILMAZ Kız"},
                    {"9. SINIF / B ŞUBESİ SINIF LİSTESİ", std::string("1 ") + no + "1 ALİ VELİ Erkek"}};
            };
            const std::string gecici = (klasor / "artimli_kaynak.tmp").string();
            const fikstur::ArtimliKayit k = fikstur::artimli_kayit_yaz(gecici, sayfalar("101"), sayfalar("202"));
            const fikstur::ArtimliKayit a =
                fikstur::artimli_kayit_yaz(gecici, sayfalar("101"), sayfalar("202"), fikstur::CaprazBasvuru::Akis);
            fs::remove(gecici);
            std::ofstream(yol("artimli_tam.pdf"), std::ios::binary) << k.tam;
            std::ofstream(yol("artimli_yarim.pdf"), std::ios::binary) << k.tam.substr(0, k.nesne_sonlari[0]);
            std::ofstream(yol("artimli_kaymis.pdf"), std::ios::binary) << fikstur::startxref_kaydir(k.tam, 2);
            std::ofstream(yol("artimli_akis.pdf"), std::ios::binary) << a.tam;
            std::ofstream(yol("artimli_akis_yarim.pdf"), std::ios::binary) << a.tam.substr(0, a.tam.rfind("startxref"));
            // Kataloğa yeni numara veren kaydın startxref'i kaymış hali; eki
            // (gömülü dosyası) iki sürümlü bir PDF olan liste (ekin /Length'i
            // dolaylı), tamı ve ekin kendi son kaydının içinde kesilmişi.
            const fikstur::ArtimliKayit y = fikstur::artimli_kayit_yaz(
                gecici, sayfalar("101"), sayfalar("202"), fikstur::CaprazBasvuru::Tablo, fikstur::Katalog::YeniNumarali);
            fs::remove(gecici);
            std::ofstream(yol("artimli_yeni_katalog_kaymis.pdf"), std::ios::binary) << fikstur::startxref_kaydir(y.tam, 2);
            const fikstur::EkliPdf e = fikstur::ek_ekle(k.eski_surum, k.tam, fikstur::EkKaydi::ArtimliDolayli);
            std::ofstream(yol("ekli.pdf"), std::ios::binary) << e.tam;
            std::ofstream(yol("ekli_kesik.pdf"), std::ios::binary) << e.tam.substr(0, e.ek_basi + k.nesne_sonlari[0]);
        }
        sabitle_hepsi();
        const std::string kaynak = (klasor / "izgara_cizgi.pdf").string();
        fikstur::form_xobjecte_tasi(kaynak, yol("form.pdf"));
        for (int d : {90, 180, 270})
            fikstur::sayfayi_dondur(kaynak, yol("donmus_" + std::to_string(d) + ".pdf"), d, {20, 30, 500, 700});
        fikstur::sifrele(kaynak, yol("sifreli_bos_parola.pdf"), "", "sahip");
        fikstur::sifrele(kaynak, yol("sifreli_parolali.pdf"), "kullanici", "sahip");
        fikstur::kendini_cagiran_form_ekle(kaynak, yol("kendini_cagiran.pdf"));
        sabitle_hepsi();

        for (const fs::path& p : std::vector<fs::path>(uretilen))
            if (p.filename().string().rfind("sifreli_", 0) != 0)
                acik_esini_yaz(p, klasor / ("acik_" + p.filename().string()));
        elle_kurulanlar(klasor);

        // Sınırın iki yanında şişen sayfalar (hedefin küçük sınırı 64 KB).
        const std::pair<fikstur::Siskinlik, const char*> siskinlar[] = {
            {fikstur::Siskinlik::IcerikAkisi, "icerik"},       {fikstur::Siskinlik::BolunmusIcerik, "bolunmus"},
            {fikstur::Siskinlik::TekrarlananForm, "form"},     {fikstur::Siskinlik::IcIceForm, "ic_ice_form"},
            {fikstur::Siskinlik::NotGorunumu, "not"},          {fikstur::Siskinlik::ToUnicode, "tounicode"},
        };
        for (const auto& [tur, ad] : siskinlar)
            for (std::size_t kb : {48, 96})
                fikstur::siskin_pdf_yaz(yol("siskin_" + std::string(ad) + "_" + std::to_string(kb) + ".pdf"), tur, kb << 10);
        // Süzgeç zincirleri: sınırda ve bir fazlası; dış katmanı artıklı iki katman.
        for (std::size_t katman : {2, 4, 5})
            fikstur::siskin_pdf_yaz(yol("suzgec_" + std::to_string(katman) + ".pdf"), fikstur::Siskinlik::DerinSuzgec,
                                    katman);
        fikstur::siskin_pdf_yaz(yol("suzgec_artikli.pdf"), fikstur::Siskinlik::ArtikliSuzgec, 96 << 10);
        // Okunamayan sayfalar (yarım yazılmış dosya gibi).
        const std::pair<fikstur::Bozukluk, const char*> bozukluklar[] = {
            {fikstur::Bozukluk::Sikistirma, "sikistirma"}, {fikstur::Bozukluk::IcerikYok, "icerik_yok"},
            {fikstur::Bozukluk::YaziTipiYok, "yazi_tipi_yok"}, {fikstur::Bozukluk::CizilenYok, "cizilen_yok"},
        };
        for (const auto& [bozukluk, ad] : bozukluklar) {
            const char* giris = bozukluk == fikstur::Bozukluk::CizilenYok ? "form.pdf" : "izgara_cizgi.pdf";
            fikstur::sayfayi_boz((klasor / giris).string(), yol("bozuk_" + std::string(ad) + ".pdf"), 0, bozukluk);
        }
        sabitle_hepsi();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tohum üretilemedi: %s\n", e.what());
        return 1;
    }
    return 0;
}
