// The audiogram's series as data: how the thresholds of one ear fall into
// the chart's series (the air curve in pieces, the bone symbols apart) and
// the symbol of each point.

#include "core/rules/UAudiograma.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace vemo;

namespace {

// A row of one ear, written as "250=20" (threshold), "1k:AR" (no response),
// "1k:MC" (masked), "VO1k=15" (bone threshold), "VO1k:MC"; every mark not
// given is 1, every threshold not given NULL.
struct Linha {
    QHash<QString, QVariant> valores;
};

Linha linha(Orelha o, std::initializer_list<const char*> itens)
{
    Linha l;
    for (const QString& f : fFrequenciasVA())
        for (const char* m : {"MC", "AR"})
            l.valores[fColunaAudio(o, Conducao::Aerea, f, QString::fromLatin1(m))] = 1;
    for (const QString& f : fFrequenciasVO())
        for (const char* m : {"MC", "AR"})
            l.valores[fColunaAudio(o, Conducao::Ossea, f, QString::fromLatin1(m))] = 1;
    for (const char* item : itens) {
        QString t = QString::fromLatin1(item);
        Conducao c = Conducao::Aerea;
        if (t.startsWith(QLatin1String("VO"))) {
            c = Conducao::Ossea;
            t = t.mid(2);
        }
        if (t.contains(u'=')) {
            const QStringList p = t.split(u'=');
            l.valores[fColunaAudio(o, c, p[0])] = p[1].toInt();
        } else {
            const QStringList p = t.split(u':');
            l.valores[fColunaAudio(o, c, p[0], p[1])] = 0;
        }
    }
    return l;
}

AudiogramaOrelha monta(Orelha o, std::initializer_list<const char*> itens)
{
    const Linha l = linha(o, itens);
    return fMontaAudiograma(o, [&l](const QString& c) { return l.valores.value(c); });
}

// The series as text: "s<n>: x/dB/code ..." for each series that holds points.
QString descreve(const AudiogramaOrelha& a)
{
    QStringList s;
    for (int i = 0; i < 10; ++i) {
        if (a.series[i].isEmpty())
            continue;
        QStringList pontos;
        for (const PontoAudiograma& p : a.series[i])
            pontos << QStringLiteral("%1/%2/%3").arg(p.x).arg(p.limiar).arg(p.codigo);
        s << QStringLiteral("s%1: %2").arg(i + 1).arg(pontos.join(u' '));
    }
    return s.join(QStringLiteral("; "));
}

TEST(Audiogram, AirCurveSeries)
{
    struct Row {
        const char* name;
        Orelha ear;
        std::initializer_list<const char*> row;
        const char* expected;
    } rows[] = {
        {"no thresholds: nothing but the grid", Orelha::Direita, {}, ""},
        {"three responses joined by one line", Orelha::Direita, {"500=20", "1k=25", "2k=30"},
         "s1: 2310/20/0 3226/25/0 4132/30/0"},
        {"no response at 1k stands alone, 2k begins a new series", Orelha::Direita,
         {"500=20", "1k=25", "1k:AR", "2k=30"}, "s1: 2310/20/0; s2: 3226/25/8; s3: 4132/30/0"},
        {"left ear, masked air threshold", Orelha::Esquerda, {"1k=40", "1k:MC", "2k=45"},
         "s1: 3226/40/6 4132/45/4"},
        {"250 Hz with response joins 500 Hz", Orelha::Direita, {"250=10", "500=15"}, "s1: 1394/10/0 2310/15/0"},
        {"250 Hz without response: the next point begins a new line", Orelha::Direita,
         {"250=10", "250:AR", "500=15", "1k=20"}, "s1: 1394/10/8; s3: 2310/15/0 3226/20/0"},
        {"250 Hz without response, 500 Hz empty with response", Orelha::Direita,
         {"250=10", "250:AR", "1k=20", "2k=25"}, "s1: 1394/10/8; s2: 3226/20/0 4132/25/0"},
        {"an empty frequency is skipped and its neighbours joined", Orelha::Direita, {"500=20", "2k=30"},
         "s1: 2310/20/0 4132/30/0"},
        {"an empty frequency with its no-response box ticked breaks the line", Orelha::Direita,
         {"500=20", "1k:AR", "2k=30", "3k=35"}, "s1: 2310/20/0; s2: 4132/30/0 4600/35/0"},
        {"a no-response point is not joined across an empty frequency", Orelha::Direita,
         {"1k=50", "1k:AR", "3k=40", "4k=45"}, "s2: 3226/50/8; s3: 4600/40/0 5048/45/0"},
        {"8 kHz with response after 6 kHz with response", Orelha::Direita, {"6k=50", "8k=55"},
         "s1: 5496/50/0 5956/55/0"},
        {"8 kHz with response after 6 kHz without", Orelha::Direita, {"6k=50", "6k:AR", "8k=55"},
         "s2: 5496/50/8; s3: 5956/55/0"},
        {"8 kHz without response after 6 kHz with response", Orelha::Esquerda, {"4k=40", "6k=50", "8k=70", "8k:AR"},
         "s1: 5048/40/4 5496/50/4; s2: 5956/70/12"},
        {"limits -10 and 130", Orelha::Direita, {"250=-10", "500=130"}, "s1: 1394/-10/0 2310/130/0"},
        {"every air threshold without response: eight series, no line", Orelha::Direita,
         {"250=10", "250:AR", "500=10", "500:AR", "1k=10", "1k:AR", "2k=10", "2k:AR", "3k=10", "3k:AR", "4k=10",
          "4k:AR", "6k=10", "6k:AR", "8k=10", "8k:AR"},
         "s1: 1394/10/8; s3: 2310/10/8; s4: 3226/10/8; s5: 4132/10/8; s6: 4600/10/8; s7: 5048/10/8; "
         "s8: 5496/10/8; s9: 5956/10/8"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(descreve(monta(r.ear, r.row)).toStdString(), std::string(r.expected));
    }
}

TEST(Audiogram, BoneSymbolsApart)
{
    EXPECT_EQ(descreve(monta(Orelha::Esquerda, {"VO1k=15", "VO1k:MC"})).toStdString(), "s10: 3366/15/7");
    EXPECT_EQ(descreve(monta(Orelha::Direita, {"VO500=10", "VO4k=20", "VO4k:AR", "500=15"})),
              QStringLiteral("s1: 2310/15/0; s10: 2170/10/1 4908/20/9"));
}

TEST(Audiogram, SymbolCodes)
{
    struct Row {
        Orelha ear;
        QVariant semResposta, mascara;
        Conducao conducao;
        int code;
    } rows[] = {
        {Orelha::Direita, 1, 1, Conducao::Aerea, 0},   {Orelha::Direita, 1, 1, Conducao::Ossea, 1},
        {Orelha::Direita, 1, 0, Conducao::Aerea, 2},   {Orelha::Direita, 1, 0, Conducao::Ossea, 3},
        {Orelha::Esquerda, 1, 1, Conducao::Aerea, 4},  {Orelha::Esquerda, 1, 1, Conducao::Ossea, 5},
        {Orelha::Esquerda, 1, 0, Conducao::Aerea, 6},  {Orelha::Esquerda, 1, 0, Conducao::Ossea, 7},
        {Orelha::Direita, 0, 1, Conducao::Aerea, 8},   {Orelha::Direita, 0, 0, Conducao::Ossea, 11},
        {Orelha::Esquerda, 0, 1, Conducao::Aerea, 12}, {Orelha::Esquerda, 0, 0, Conducao::Ossea, 15},
        {Orelha::Direita, 2, 1, Conducao::Aerea, -1},  {Orelha::Direita, 1, QVariant(), Conducao::Aerea, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(fCodigoSimbolo(r.ear, r.semResposta, r.mascara, r.conducao), r.code);
    }
}

TEST(Audiogram, FrequencyPositions)
{
    EXPECT_EQ(fPosicaoFrequencia(QStringLiteral("250"), Orelha::Direita, Conducao::Aerea), 1394);
    EXPECT_EQ(fPosicaoFrequencia(QStringLiteral("8k"), Orelha::Esquerda, Conducao::Aerea), 5956);
    EXPECT_EQ(fPosicaoFrequencia(QStringLiteral("500"), Orelha::Direita, Conducao::Ossea), 2170);
    EXPECT_EQ(fPosicaoFrequencia(QStringLiteral("4k"), Orelha::Esquerda, Conducao::Ossea), 5188);
    EXPECT_EQ(fPosicaoFrequencia(QStringLiteral("250"), Orelha::Direita, Conducao::Ossea), -1);
    EXPECT_EQ(fPosicaoFrequencia(QStringLiteral("6k"), Orelha::Esquerda, Conducao::Ossea), -1);
    EXPECT_EQ(fColunaAudio(Orelha::Esquerda, Conducao::Ossea, QStringLiteral("1k"), QStringLiteral("MC")),
              QStringLiteral("OEVOMC1k"));
}

TEST(Audiogram, MeatoscopyList)
{
    EXPECT_EQ(fItensMeatoscopia(),
              (QStringList{QStringLiteral("Adequada para a realização do exame."),
                           QStringLiteral("Visualização parcial da membrana timpânica."),
                           QStringLiteral("Membrana timpânica não visualizada."),
                           QStringLiteral("Alterado na presente data.")}));
}

} // namespace
