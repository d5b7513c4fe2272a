// Bellek sınırlı sınav kâğıdı işi (alt süreç testleri için).
//
//   kagit_bellek_programi <şablon.pdf> <öğrenci sayısı> <ek bellek KB>
//
// HOME'daki veritabanını kurar, şablonu bir derse bağlar, sonra kendi adres
// alanını o anda eşlediği kadar + <ek bellek KB> ile sınırlar (RLIMIT_AS) ve
// işi ekranın yaptığı gibi bir işçi iş parçacığında çalıştırır. Her geri
// çağrı bir satır yazar ("P", "S", "E<TAB>ileti"; ileti satır sonları "\n"
// ile kaçışlı); iş dönünce "BITTI" yazar ve olağan biçimde çıkar (0).
#include "servisler/kagit_matbaasi/kagit_matbaasi.h"
#include "servisler/yerlesim_kayitlari/json_model_kopru.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Sürecin eşlediği adres alanı (bayt).
unsigned long long eslenen_bellek() {
    std::ifstream f("/proc/self/status");
    std::string satir;
    while (std::getline(f, satir))
        if (satir.rfind("VmSize:", 0) == 0) return std::stoull(satir.substr(7)) * 1024ULL;
    return 0;
}

// Ayırmasız yazma: bellek yetmezken de satır çıkar.
void yaz(const char* s, std::size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(1, s, n);
        if (k <= 0) return;
        s += k;
        n -= std::size_t(k);
    }
}
void yaz(const char* s) { yaz(s, std::char_traits<char>::length(s)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    // Tek bellek alanı: iş parçacıklarının ayrılmış (kullanılmayan) alanları
    // sınırın altında boş yer bırakmasın; ek bellek gerçekten işe kalsın.
    ::mallopt(M_ARENA_MAX, 1);
    QGuiApplication app(argc, argv);
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    const std::string kayit_adi = "12.01.2026 - 3. Ders";
    {
        vt::Baglanti b;
        b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                   {kayit_adi, std::string("9 MATEMATİK"), std::string(argv[1]),
                    std::string(R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})"),
                    std::string(R"({"x0": 0.55, "y0": 0.03, "x1": 0.95, "y1": 0.12})")});
    }
    const int ogrenci = std::stoi(argv[2]);
    KayitJson k = KayitJson::object();
    for (int i = 0; i < ogrenci; ++i) {
        const std::string salon = "9-" + std::string(1, char('A' + i / 30));
        k[salon]["A" + std::to_string(i % 30 + 1)] =
            KayitJson{{"x", 0}, {"y", i % 30 + 1},
                      {"ogr", KayitJson{{"id", i + 1}, {"no", std::to_string(100 + i)}, {"ad", "Öğrenci " + std::to_string(i + 1)},
                                        {"cinsiyet", "Kız"}, {"sinif", salon}, {"ozel_durum", "Normal"}, {"ders", "MATEMATİK"}}}};
        k[salon]["_gozetmen"] = "AYŞE NUR KAYA";
    }
    const DagitimKaydi kayit = kayit_modeli(k);
    const std::vector<std::string> dersler{"9 MATEMATİK"};
    const unsigned long long ek = std::stoull(argv[3]) << 10;

    std::thread isci([&] {
        struct rlimit r {};
        ::getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = eslenen_bellek() + ek;
        ::setrlimit(RLIMIT_AS, &r);
        kagit::sinav_kagitlarini_bas(
            kayit, kayit_adi, dersler, true, [](const std::string&, const std::string&, double) { yaz("P\n"); },
            [](const std::string&, const std::string&) { yaz("S\n"); },
            [](const std::string& mesaj) {
                yaz("E\t");
                for (char c : mesaj) c == '\n' ? yaz("\\n", 2) : yaz(&c, 1);
                yaz("\n");
            });
        r.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_AS, &r);
    });
    isci.join();
    yaz("BITTI\n");
    return 0;
}
