// Bütün test programlarının ortak main'i: HOME'u boş bir geçici klasöre
// çevirir (gerçek kullanıcının verisine asla dokunulmaz), GUI testlerinde
// QApplication kurar. GUI testlerinde, kendi yakalayıcısını kurmamış bir testin
// açtığı mesaj kutusu (programda kutular kendiliğinden kapanmaz) bir satır
// yazılıp butonsuz kapatılır (false); üçlü soru İptal sayılır. Böylece hiçbir
// test modal bir kutuda asılı kalmaz.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef TOVALIN_TEST_GUI
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/test_kancalari.h"

#include <QApplication>
#include <cstdio>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
    std::string sablon = (std::filesystem::temp_directory_path() / "tovalin_test_XXXXXX").string();
    if (!mkdtemp(sablon.data())) return 2;
    setenv("HOME", sablon.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("QT_QPA_PLATFORM", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", 0);

    ::testing::InitGoogleTest(&argc, argv);
#ifdef TOVALIN_TEST_GUI
    QApplication app(argc, argv);
    kit::test::mesaj_kancasi_kur([](OzelMesajKutusu& k) {
        std::fprintf(stderr, "mesaj kutusu cevapsiz kapatildi: %s\n", k.windowTitle().toUtf8().constData());
    });
    kit::test::uclu_soru_kancasi_kur([](const QString& baslik, const QString&) -> std::optional<bool> {
        std::fprintf(stderr, "uclu soru cevapsiz kapatildi: %s\n", baslik.toUtf8().constData());
        return std::nullopt;
    });
#else
    QCoreApplication app(argc, argv);
#endif
    int sonuc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(sablon, ec);
    return sonuc;
}
