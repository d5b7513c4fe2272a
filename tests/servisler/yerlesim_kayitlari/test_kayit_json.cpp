/*
 * Checks the JSON layer for saved seat distributions. The text written for a placement must match
 * a stored fixture byte for byte, and reading then writing must keep member order and bytes.
 * Values edited in place must keep their position, and the seat and student readers must handle
 * both field spellings. Nesting past JSON_EN_DERIN_DUZEY must be refused with JsonHatasi. The
 * written text must also equal what Python's json module produces from the same input. The Python
 * check runs python3 as a child process over files in a temporary directory, and the test is
 * skipped when the interpreter cannot be started.
 */
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "test_yardimci.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <vector>

namespace {

// All tests read this one fixture, and the first test pins that ornek_yerlesim() renders to
// exactly its bytes, so changing either side means changing both.
std::filesystem::path fikstur_yolu() {
    return test::kaynak_agaci() / "tests/servisler/yerlesim_kayitlari/ornek_dagitim.json";
}

// Fields are set by aggregate initialization in this order: id, school number, name, optional
// gender, class, special status, exam subject. A nullopt gender is written as JSON null, which the
// Python script checks for A2.
SinavOgrencisi ogrenci(long long id, std::string no, std::string ad, std::optional<std::string> cinsiyet,
                       std::string sinif, std::string ozel_durum, std::string ders) {
    return {id, std::move(no), std::move(ad), std::move(cinsiyet), std::move(sinif), std::move(ozel_durum),
            std::move(ders)};
}

// Fikstürdeki kaydın motor biçimi: salonlar alfabe sırasında değil, koltuklar
// anahtar sırasında değil (A1, B1, A2).
Yerlesim ornek_yerlesim() {
    // The third member is the invigilator text. It is written under the "_gozetmen" key after the
    // seats, as the key-order check in the first test expects.
    SalonYerlesimi kutuphane{"Kütüphane", {}, "Gülşen Ünal"};
    kutuphane.koltuklar.push_back(
        {"A1", {0, 1, ogrenci(7, "1234", "Çağrı Şahin", "Erkek", "10-B", "Normal", "Türk Dili ve Edebiyatı")}});
    // A seat with no student is written with "ogr": null, which koltuk_dolu_mu reports as empty
    // while koltuk_mu still accepts it as a seat.
    kutuphane.koltuklar.push_back({"B1", {1, 1, std::nullopt}});
    // This name holds a double quote and a backslash so the fixture exercises string escaping, and
    // the missing gender covers null output.
    kutuphane.koltuklar.push_back(
        {"A2", {0, 2, ogrenci(12, "88", "Ali \"Can\" Işık\\Öz", std::nullopt, "9-A", "En Ön Sıra", "Matematik")}});
    // This hall uses GOZETMEN_YER_TUTUCU, so the fixture also carries the placeholder that the
    // Python script checks as 51 dots.
    SalonYerlesimi dokuz_a{"9-A", {}, GOZETMEN_YER_TUTUCU};
    dokuz_a.koltuklar.push_back(
        {"F7", {5, 7, ogrenci(3, "5", "İlayda Öztürk", "Kız", "9-A", "Sınıfında Kalsın", "Matematik")}});
    return {kutuphane, dokuz_a};
}

// python3'ü bir argüman listesiyle çalıştırır (kabuk yok); çıkış kodunu döndürür.
int python_calistir(const std::vector<std::string>& argumanlar) {
    // execvp takes mutable char* pointers that must stay valid until the call. The arguments are
    // therefore copied into kopya, because data() on the const originals gives only const char*.
    std::vector<char*> argv;
    std::string program = "python3";
    argv.push_back(program.data());
    std::vector<std::string> kopya = argumanlar;
    for (auto& a : kopya) argv.push_back(a.data());
    // execvp needs a null pointer to mark the end of argv.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    // In the child, execvp returns only on failure. _exit(127) then ends the forked copy without
    // running the parent's destructors or atexit handlers, and 127 is the code the Python test
    // treats as "python3 missing".
    if (pid == 0) {
        execvp("python3", argv.data());
        _exit(127);
    }
    int durum = 0;
    // The call waits for this one child. A child killed by a signal has no exit status, so the
    // function returns -1 and the caller's ASSERT_EQ(kod, 0) fails.
    waitpid(pid, &durum, 0);
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
}

// Splits on '\n' with getline, so a final newline adds no empty element; Python's '\n'.join writes
// none anyway.
std::vector<std::string> satirlar(const std::string& metin) {
    std::vector<std::string> s;
    std::istringstream ss(metin);
    for (std::string satir; std::getline(ss, satir);) s.push_back(satir);
    return s;
}

}  // namespace

TEST(KayitJson, DagitimMetniFiksturleBaytBaytAyni) {
    const std::string fikstur = test::dosya_oku(fikstur_yolu());
    ASSERT_FALSE(fikstur.empty());
    EXPECT_EQ(yerlesim_metni(ornek_yerlesim()), fikstur);

    // Okuyup yeniden yazmak aynı baytları verir; üye sırası korunur.
    const KayitJson okunan = json_oku(fikstur);
    // Iterating a KayitJson yields keys in insertion order. Halls come out as Kütüphane then 9-A,
    // which is not alphabetical, and seats as A1, B1, A2 with _gozetmen last.
    EXPECT_EQ(json_yaz(okunan), fikstur);
    std::vector<std::string> salonlar, koltuklar;
    for (auto it = okunan.begin(); it != okunan.end(); ++it) salonlar.push_back(it.key());
    for (auto it = okunan["Kütüphane"].begin(); it != okunan["Kütüphane"].end(); ++it) koltuklar.push_back(it.key());
    EXPECT_EQ(salonlar, (std::vector<std::string>{"Kütüphane", "9-A"}));
    EXPECT_EQ(koltuklar, (std::vector<std::string>{"A1", "B1", "A2", "_gozetmen"}));
}

// Swapping the "ogr" values moves the student with id 7 into B1 and leaves A1 null, while both
// seat keys keep their places. Assigning to an existing GOZETMEN_ANAHTARI key replaces the value
// without moving the key.
TEST(KayitJson, YenidenYazanDegeriYerindeDegistirirSiraKalir) {
    // Koltuk değiştirme ve gözetmen düzenleyicinin yaptığı gibi.
    KayitJson kayit = json_oku(test::dosya_oku(fikstur_yolu()));
    std::swap(kayit["Kütüphane"]["A1"]["ogr"], kayit["Kütüphane"]["B1"]["ogr"]);
    kayit["9-A"][GOZETMEN_ANAHTARI] = "Şükrü Çelik";
    const std::string yeni = json_yaz(kayit);
    // The searched fragments show the one-line format: members joined by ", " and written as
    // "key": value with one space after the colon.
    const auto b1 = yeni.find("\"B1\": {\"x\": 1, \"y\": 1, \"ogr\": {\"id\": 7");
    EXPECT_NE(b1, std::string::npos) << yeni;
    EXPECT_LT(yeni.find("\"A1\": {\"x\": 0, \"y\": 1, \"ogr\": null}"), b1);
    EXPECT_NE(yeni.find("\"_gozetmen\": \"Şükrü Çelik\"}}"), std::string::npos);
    // The edited text must itself survive a read and write unchanged.
    EXPECT_EQ(json_yaz(json_oku(yeni)), yeni);
}

TEST(KayitJson, YerTutucuTam51NoktaVeOkuyucuKurallari) {
    EXPECT_EQ(GOZETMEN_YER_TUTUCU, "...................................................");
    EXPECT_EQ(GOZETMEN_YER_TUTUCU.size(), 51u);

    const KayitJson kayit = json_oku(test::dosya_oku(fikstur_yolu()));
    const auto& salon = kayit["Kütüphane"];
    // The invigilator entry is a string rather than a seat object, so koltuk_mu rejects it; B1 is
    // still a seat even though its student is null.
    EXPECT_FALSE(koltuk_mu(salon[GOZETMEN_ANAHTARI]));
    EXPECT_TRUE(koltuk_mu(salon["B1"]));
    EXPECT_TRUE(koltuk_dolu_mu(salon["A1"]));
    EXPECT_FALSE(koltuk_dolu_mu(salon["B1"]));
    EXPECT_EQ(ogrenci_adi(salon["A1"]["ogr"]), "Çağrı Şahin");
    EXPECT_EQ(ogrenci_no(salon["A1"]["ogr"]), "1234");
    // Eski biçimli öğrenci: adi_soyadi ve okul_no.
    const KayitJson eski = json_oku(R"({"adi_soyadi": "Ömer Faruk", "okul_no": 417})");
    // The older field names adi_soyadi and okul_no are also read, and a numeric okul_no comes back
    // as the text "417".
    EXPECT_EQ(ogrenci_adi(eski), "Ömer Faruk");
    EXPECT_EQ(ogrenci_no(eski), "417");
}

TEST(KayitJson, SaklananMetinOkunuyor) {
    const std::string fikstur = test::dosya_oku(fikstur_yolu());
    // dagitim_kaydini_oku returns something testable as a boolean, empty when no record could be
    // read, and dereferences to the parsed value.
    auto kayit = dagitim_kaydini_oku(fikstur);
    ASSERT_TRUE(kayit);
    EXPECT_EQ(json_yaz(*kayit), fikstur);
    // İki kez kodlanmış kayıt da okunur.
    auto ikili = dagitim_kaydini_oku(json_yaz(KayitJson(fikstur)));
    ASSERT_TRUE(ikili);
    EXPECT_EQ(json_yaz(*ikili), fikstur);
    // Nesne olmayan ya da JSON olmayan metin: kayıt yok.
    for (const char* metin : {"[1, 2]", "\"düz metin\"", "{bozuk", "", "42", "\"[1]\""})
        EXPECT_FALSE(dagitim_kaydini_oku(metin)) << metin;
    // json_oku, unlike dagitim_kaydini_oku, throws JsonHatasi on malformed input.
    EXPECT_THROW(json_oku("{\"a\": }"), JsonHatasi);
}

// Çok derin iç içe bir değer (bozuk ya da kasıtlı bir yedekten) okunmaz: okunsaydı
// öğrenci adını ya da kaydı yeniden yazmak yığını taşırırdı. Sınırdaki derinlik okunur.
TEST(KayitJson, CokDerinIcIceDegerOkunmaz) {
    // For example, dizi(2) is "[[]]" and nesne(2) is {"a": {"a": 1}}.
    auto dizi = [](int n) { return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']'); };
    auto nesne = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "{\"a\": ";
        return s + "1" + std::string(static_cast<size_t>(n), '}');
    };
    const int derin = 1'000'000;
    // One level past JSON_EN_DERIN_DUZEY is refused just as a million levels are, so the limit is
    // exact, and the error text must contain "çok derin".
    for (const std::string& metin : {dizi(derin), nesne(derin), dizi(JSON_EN_DERIN_DUZEY + 1)}) {
        try {
            (void)json_oku(metin);
            ADD_FAILURE() << "okundu: " << metin.size() << " bayt";
        } catch (const JsonHatasi& e) {
            EXPECT_NE(std::string(e.what()).find("çok derin"), std::string::npos) << e.what();
        }
    }
    // The deep value sits inside a student field of a seat. Both the direct and the double-encoded
    // record must yield no record rather than an exception.
    const std::string kayit = R"({"Salon-1": {"A1": {"x": 0, "y": 1, "ogr": {"ad": )" + dizi(derin) + "}}}}";
    EXPECT_FALSE(dagitim_kaydini_oku(kayit));
    EXPECT_FALSE(dagitim_kaydini_oku(json_yaz(KayitJson(kayit))));   // iki kez kodlanmış

    // Nesting exactly at the limit is accepted, and writing then reading it gives an equal value.
    for (const std::string& metin : {dizi(JSON_EN_DERIN_DUZEY), nesne(JSON_EN_DERIN_DUZEY)}) {
        const KayitJson deger = json_oku(metin);
        EXPECT_EQ(json_oku(json_yaz(deger)), deger);
    }
}

// Bağımsız eş: Python'un json modülü aynı metni okur ve aynı değeri
// ensure_ascii=False ile yazınca bizim baytlarımızı verir.
TEST(KayitJson, PythonJsonIleAyniMetin) {
    test::GeciciEv ev;
    const std::string fikstur = test::dosya_oku(fikstur_yolu());
    // The inputs cover the fixture, number formatting edge cases, control characters and escape
    // sequences, nested empty containers with Turkish letters, and a top-level string.
    const std::vector<std::string> girdiler = {
        fikstur,
        R"({"b": 1, "a": [1, 2.5, -0.0, 1e-05, 1e16, 1e15, 9999999999999998.0, 0.0001, 0.00012345, 0.1, 3.0, 1.5e300, 2.5e-300, 123456789.125, 1.7976931348623157e308, 5e-324, -1234.5e-10, -7, 12345678901234567, true, false, null], "": {}, "e": []})",
        R"({"kontrol": "a\u0001b\u001fc\td\ne\rf\bg\fh\u007f", "egik": "a\/b", "tr": "\u00e7\u0130\u011f\u0131\u015f", "emoji": "\ud83d\ude00", "ayirac": "\u2028", "tirnak": "\"\\"})",
        R"([1, "x", {"a": {"b": [[]]}}, "düz ÇĞİÖŞÜ çğıöşü"])",
        R"("tek metin")",
    };
    std::string girdi_metni;
    // Inputs are joined with '\n' and the script splits on it. Each input, the fixture included,
    // must therefore be a single line with no trailing newline, or the two sides fall out of step.
    for (size_t i = 0; i < girdiler.size(); ++i) girdi_metni += (i ? "\n" : "") + girdiler[i];
    const auto girdi = ev.yol() / "girdi.txt";
    const auto cikti = ev.yol() / "cikti.txt";
    test::dosya_yaz(girdi, girdi_metni);

    // For each input the script writes two lines: the ensure_ascii=False output, then the default
    // ASCII-escaped output. A failed assert on the fixture's key order, nulls or dot count makes
    // the script exit with a non-zero code.
    const std::string betik =
        "import json, sys\n"
        "girdiler = open(sys.argv[1], encoding='utf-8').read().split('\\n')\n"
        "satirlar = []\n"
        "for t in girdiler:\n"
        "    v = json.loads(t)\n"
        "    satirlar.append(json.dumps(v, ensure_ascii=False))\n"
        "    satirlar.append(json.dumps(v))\n"
        "k = json.loads(girdiler[0])\n"
        "assert list(k) == ['Kütüphane', '9-A']\n"
        "assert list(k['Kütüphane']) == ['A1', 'B1', 'A2', '_gozetmen']\n"
        "assert k['Kütüphane']['A2']['ogr']['cinsiyet'] is None and k['Kütüphane']['B1']['ogr'] is None\n"
        "assert k['9-A']['_gozetmen'] == '.' * 51\n"
        "open(sys.argv[2], 'w', encoding='utf-8').write('\\n'.join(satirlar))\n";
    const int kod = python_calistir({"-c", betik, girdi.string(), cikti.string()});
    // 127 is the child's exit code when execvp fails, so the test is skipped instead of failing
    // when python3 cannot be started.
    if (kod == 127) GTEST_SKIP() << "python3 yok";
    ASSERT_EQ(kod, 0);

    const auto python = satirlar(test::dosya_oku(cikti));
    // Two output lines per input, matching the two dumps calls in the script.
    ASSERT_EQ(python.size(), 2 * girdiler.size());
    for (size_t i = 0; i < girdiler.size(); ++i) {
        const KayitJson deger = json_oku(girdiler[i]);
        EXPECT_EQ(json_yaz(deger), python[2 * i]) << girdiler[i];
        // The second argument of json_yaz selects ASCII escaping, which must match Python's
        // default json.dumps output.
        EXPECT_EQ(json_yaz(deger, true), python[2 * i + 1]) << girdiler[i];
    }
    // Python's output for the fixture must also equal the fixture text itself.
    EXPECT_EQ(python[0], fikstur);
}
