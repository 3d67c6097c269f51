// The audiometry form of one exam (the form the program links and creates
// itself) on the clinical forms' fixture of the real server: the ears'
// observations and the opinion print whole whatever their length, inside
// their frames, with what follows moved down and over the next pages; without
// observations the opinion comes up below the ears (VEMO_CAPTURAS: a folder
// for the PDFs).

#include "FichasClinicasSupport.h"

#include "packages/clinical/UQR_FAudio.h"

#include <QScopeGuard>

using namespace fichas;
using namespace vemo;

namespace {

class FichaAudiometria : public FichasServidor {
protected:
    static void SetUpTestSuite()
    {
        FichasServidor::SetUpTestSuite();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (8, 'Audiometria', 0, 0)"
             " ON CONFLICT DO NOTHING");
        // The woman's audiometry, altered, with her observations and
        // opinion; the man's with an opinion and no observation.
        exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Status, ordExame, Dta_Exame,"
                            " ID_Profissional) VALUES (%1, 8, 3, 0, 1, '2024-05-09', %3), (%2, 8, 2, 0, 1, '2024-05-09', %3)")
                 .arg(kAtendMulher)
                 .arg(kAtendHomem)
                 .arg(kMedico));
        exec(QStringLiteral("INSERT INTO Atend_Audio (ID_Atendimento, ID_Exame, ODVA250, ODVA4k, OEVA250, OEVA4k, Clas_LK)"
                            " VALUES (%1, 8, 15, 45, 20, 50, 0), (%2, 8, 10, 10, 10, 15, 1)")
                 .arg(kAtendMulher)
                 .arg(kAtendHomem));
        exec(QStringLiteral("INSERT INTO Atend_AudioAd (ID_Atendimento, ID_Exame, ObsOD, ObsOE, Parecer) VALUES"
                            " (%1, 8, 'Entalhe em 4 kHz.', 'Sem alterações.', 'Perda leve.'),"
                            " (%2, 8, NULL, '', 'Limiares auditivos dentro dos padrões de normalidade.')")
                 .arg(kAtendMulher)
                 .arg(kAtendHomem));
    }

    // The form of the attendance's audiometry, prepared as the exam form
    // prepares it.
    static QList<ReportPage> imprime(packs::TQRFrm_FAudio& ficha, int iAtendimento)
    {
        SetTag(&ficha, 0);
        SetHint(&ficha, QStringLiteral("1;%1;8;").arg(iAtendimento));
        SetTag(ficha.QuickRep1, ficha.QuickRep1->Prepare());
        return ficha.QuickRep1->Pages();
    }

    // The rectangles the shape printed on the page (one per page it
    // crosses).
    static QList<QRectF> molduras(const ReportPage& p, const char* nome)
    {
        QList<QRectF> r;
        for (const PageItem* i : p.ItemsOf(QLatin1String(nome)))
            if (i->kind == PageItemKind::Rect)
                r << i->rect;
        return r;
    }

    // Every line the memo printed lies inside the named frames on its page.
    static void confereDentro(const QList<ReportPage>& paginas, const char* memo, std::initializer_list<const char*> nomes)
    {
        int linhas = 0;
        for (const ReportPage& p : paginas)
            for (const PageItem* l : p.ItemsOf(QLatin1String(memo))) {
                ++linhas;
                for (const char* nome : nomes) {
                    const QList<QRectF> r = molduras(p, nome);
                    ASSERT_EQ(r.size(), 1) << nome << " on page " << p.number;
                    EXPECT_TRUE(r[0].adjusted(-0.5, -0.5, 0.5, 0.5).contains(l->rect))
                        << memo << " \"" << l->text.toStdString() << "\" outside " << nome << " on page " << p.number;
                }
            }
        EXPECT_GT(linhas, 0) << memo;
    }
};

// Observations of both ears of different lengths and an opinion longer than
// a page: every line of each prints once, inside its frame (both ears'
// frames as high as the longer observation), clear of what is around it;
// the opinion follows the observations, the classification, the result and
// the signatures follow the opinion on the last page.
TEST_F(FichaAudiometria, LongObservationsAndAnOpinionLongerThanAPagePrintWholeInsideTheirFrames)
{
    const QStringList od = frasesNumeradas(QStringLiteral("Direita"), QStringLiteral("com entalhe em quatro quilohertz."), 30);
    const QStringList oe = frasesNumeradas(QStringLiteral("Esquerda"), QStringLiteral("sem alterações."), 6);
    const QStringList parecer =
        frasesNumeradas(QStringLiteral("Parecer"), QStringLiteral("perda auditiva neurossensorial leve bilateral."), 250);
    exec(QStringLiteral("UPDATE Atend_AudioAd SET ObsOD = '%1', ObsOE = '%2', Parecer = '%3' WHERE ID_Atendimento = %4")
             .arg(od.join(u' '), oe.join(u' '), parecer.join(u' '))
             .arg(kAtendMulher));
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Atend_AudioAd SET ObsOD = 'Entalhe em 4 kHz.', ObsOE = 'Sem alterações.',"
                            " Parecer = 'Perda leve.' WHERE ID_Atendimento = %1")
                 .arg(kAtendMulher));
    });

    packs::TQRFrm_FAudio ficha;
    const QList<ReportPage> paginas = imprime(ficha, kAtendMulher);
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_GE(paginas.size(), 3) << "an opinion longer than a page";

    confereTextoInteiro(paginas, QStringLiteral("QRMemoObsOD"), od.join(u' '));
    confereTextoInteiro(paginas, QStringLiteral("QRMemoObsOE"), oe.join(u' '));
    confereTextoInteiro(paginas, QStringLiteral("QRMemoParecer"), parecer.join(u' '));
    confereDentro(paginas, "QRMemoObsOD", {"ODObsMoldura", "QRShape11"});
    confereDentro(paginas, "QRMemoObsOE", {"OEObsMoldura", "QRShape16"});
    confereDentro(paginas, "QRMemoParecer", {"QRShpParecer"});

    // Both ears' frames end together, below the longer observation.
    const ReportPage& primeira = paginas.first();
    const QList<QRectF> direita = molduras(primeira, "QRShape11"), esquerda = molduras(primeira, "QRShape16");
    ASSERT_EQ(direita.size(), 1);
    ASSERT_EQ(esquerda.size(), 1);
    EXPECT_NEAR(direita[0].bottom(), esquerda[0].bottom(), 0.5);
    EXPECT_NEAR(molduras(primeira, "ODObsMoldura").value(0).bottom(), molduras(primeira, "OEObsMoldura").value(0).bottom(),
                0.5);
    EXPECT_GT(direita[0].height(), 452 + 100) << "grown with the right ear's observation";

    // What follows the opinion: below its frame, on its last page.
    const ReportPage& ultima = paginas.last();
    const QList<QRectF> fim = molduras(ultima, "QRShpParecer");
    ASSERT_EQ(fim.size(), 1) << "the opinion ends on the last page";
    for (const char* nome : {"QRLbClasLK", "QRLbResultado", "QRLbTipoProfissional", "QRLbNomeProfissional",
                             "QRLbAssFuncionario"}) {
        const PageItem* i = ultima.FindItem(QLatin1String(nome));
        ASSERT_NE(i, nullptr) << nome;
        EXPECT_GE(i->rect.top(), fim[0].bottom()) << nome;
    }
    EXPECT_EQ(texto(ultima, "QRLbResultado"), QStringLiteral("Alterado"));
    EXPECT_EQ(texto(ultima, "QRLbNomeProfissional"), QStringLiteral("Helena Martins"));

    // The PDF's text: every sentence once, in the form's order.
    const QString tudo = textoPdf(*ficha.QuickRep1);
    capturaPdf(*ficha.QuickRep1, "audiometria-textos-longos");
    EXPECT_EQ(frasesNaoUnicas(tudo, QStringLiteral("Direita"), 30), QList<int>());
    EXPECT_EQ(frasesNaoUnicas(tudo, QStringLiteral("Esquerda"), 6), QList<int>());
    EXPECT_EQ(frasesNaoUnicas(tudo, QStringLiteral("Parecer"), 250), QList<int>());
    EXPECT_GT(tudo.indexOf(QStringLiteral("Parecer Audiológico")), tudo.indexOf(QStringLiteral("Direita 030 ")));
    EXPECT_GT(tudo.indexOf(QStringLiteral("Parecer 001 ")), tudo.indexOf(QStringLiteral("Parecer Audiológico")));
    EXPECT_GT(tudo.indexOf(QStringLiteral("Lloyd e Kaplan")), tudo.indexOf(QStringLiteral("Parecer 250 ")));
    EXPECT_GT(tudo.indexOf(QStringLiteral("Funcionário(a)")), tudo.indexOf(QStringLiteral("Parecer 250 ")));
}

// Without observations the ears' frames close above them and the opinion,
// in its frame as drawn, comes up below the ears: the form on one page.
TEST_F(FichaAudiometria, WithoutObservationsTheOpinionComesUpBelowTheEars)
{
    packs::TQRFrm_FAudio ficha;
    const QList<ReportPage> paginas = imprime(ficha, kAtendHomem);
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas.first();
    EXPECT_FALSE(p.Texts().contains(QStringLiteral("Observação Orelha Direita:")));
    EXPECT_TRUE(molduras(p, "ODObsMoldura").isEmpty());
    EXPECT_EQ(texto(p, "QRMemoParecer"), QStringLiteral("Limiares auditivos dentro dos padrões de normalidade."));
    const QList<QRectF> orelha = molduras(p, "QRShape11"), parecer = molduras(p, "QRShpParecer");
    ASSERT_EQ(orelha.size(), 1);
    ASSERT_EQ(parecer.size(), 1);
    EXPECT_NEAR(orelha[0].height(), 382, 1);
    EXPECT_NEAR(parecer[0].height(), 84, 1);
    EXPECT_NEAR(parecer[0].top() - orelha[0].bottom(), 21, 1);
    EXPECT_EQ(texto(p, "QRLbResultado"), QStringLiteral("Normal"));
    EXPECT_FALSE(p.Texts().contains(
        QStringLiteral("Classificação da Perda Auditiva de acordo com o grau (Lloyd e Kaplan, 1978).")));
}

} // namespace
