// Without a server: how a captured frame fits the employee's photo, the
// texts of the digitised record's kinds, and the label sheet's geometry and
// order read from its pages.

#include "employees/UPront_Anexo.h"
#include "employees/UQREtiqueta_Funcionarios.h"
#include "employees/USelec_Funcionarios.h"
#include "employees/UWebCam.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

using namespace vemo;

namespace {

TEST(Foto, AFrameKeepsItsProportionsCentredHorizontallyFromTheTop)
{
    const struct {
        QSize origem;
        QRect esperado;
    } casos[] = {
        {{640, 480}, {0, 0, 137, 103}},   // wide: full width, from the top
        {{305, 229}, {0, 0, 137, 103}},   // the capture form's own size
        {{100, 400}, {47, 0, 42, 167}},   // tall: full height, centred
        {{137, 167}, {0, 0, 137, 167}},   // exact
        {{274, 334}, {0, 0, 137, 167}},   // the same proportions, larger
        {{50, 50}, {0, 0, 137, 137}},     // small: enlarged to fit
        {{2000, 10}, {0, 0, 137, 1}},     // never thinner than a pixel
        {{0, 480}, {}},                   // nothing to fit
    };
    for (const auto& c : casos)
        EXPECT_EQ(fEncaixeFoto(c.origem), c.esperado) << c.origem.width() << "x" << c.origem.height();
}

TEST(Foto, TheStoredPictureIsWhiteWhereTheFrameDoesNotReach)
{
    QImage alto(100, 400, QImage::Format_RGB32);
    alto.fill(Qt::black);
    const QImage foto = fImagemFoto(alto);
    ASSERT_EQ(foto.size(), kTamanhoFoto);
    EXPECT_EQ(foto.pixelColor(5, 80), QColor(Qt::white)) << "left of a tall frame";
    EXPECT_EQ(foto.pixelColor(131, 80), QColor(Qt::white)) << "right of a tall frame";
    EXPECT_EQ(foto.pixelColor(68, 80), QColor(Qt::black));
    QImage largo(640, 480, QImage::Format_RGB32);
    largo.fill(Qt::black);
    const QImage foto2 = fImagemFoto(largo);
    EXPECT_EQ(foto2.pixelColor(68, 50), QColor(Qt::black));
    EXPECT_EQ(foto2.pixelColor(68, 150), QColor(Qt::white)) << "below a wide frame";
    EXPECT_EQ(fPastaFotoFuncionario(42), QStringLiteral("Funcionarios\\ID_Func42"));
    EXPECT_EQ(fPastaProntuario(42), QStringLiteral("Funcionarios\\ID_Func42\\Prontuario_Anexo"));
}

TEST(Prontuario, KindsShowTheirListTexts)
{
    const QStringList esperado = {QString(), "Ficha Clínica", "Exame Físico", "Proced. Diagnóstico",
                                  "Guia Encaminhamento", "Anotações", "Receituário Pontual", "ASO", "Laudo",
                                  "Atestado / Afastamento", "Outros", QString()};
    for (int tipo = 0; tipo <= 11; ++tipo)
        EXPECT_EQ(fTextoTipoProntuario(tipo), esperado[tipo]) << tipo;
    EXPECT_EQ(fTextoTipoProntuario(-1), QString());
    EXPECT_EQ(fItensTipoProntuario().at(2), QStringLiteral("Procedimento Diagnóstico"));
    EXPECT_EQ(fItensTipoProntuario().at(5), QStringLiteral("Receituário"));
    EXPECT_EQ(fTextoTotalFuncionarios(12), QStringLiteral("Total de Funcionários: 0000012"));
}

// A selection list of thirteen employees out of name order, those named in
// marcados ticked; "Caio" has no birth date.
ClientDataSet* lista(ClientDataSet& ds, const QStringList& marcados)
{
    DataPacket p;
    p.fields = {FieldDef{"Nome_Funcionario", FieldType::String, 100}, FieldDef{"CPF", FieldType::String, 16},
                FieldDef{"Dta_Nascimento", FieldType::Date},          FieldDef{"ID_Funcionario", FieldType::Integer},
                FieldDef{"Selecao", FieldType::SmallInt}};
    const QStringList nomes = {"Marta", "Bruno", "Lia", "Caio", "Abel", "Jonas", "Davi", "Helena", "Ester",
                               "Gil",   "Fábio", "Igor", "Karen"};
    for (int i = 0; i < nomes.size(); ++i) {
        p.rows.push_back({nomes[i], QStringLiteral("5299822472%1").arg(i % 10),
                       i == 3 ? QVariant() : QVariant(QDate(1980 + i, 1, 2)), 500 + i,
                       marcados.contains(nomes[i]) ? 0 : 1});
    }
    ds.SetData(p);
    return &ds;
}

TEST(Etiquetas, TenLabelsAPageInTwoColumnsFilledDownInNameOrder)
{
    ClientDataSet ds;
    const QStringList marcados = {"Marta", "Bruno", "Caio",  "Abel",  "Jonas", "Davi",
                                  "Helena", "Ester", "Gil",  "Fábio", "Igor",  "Karen"};
    lista(ds, marcados);
    TQRFrmEtiqueta_Funcionarios e;
    e.pPreenche(ds, 321, QStringLiteral("Metalúrgica Ribeira Ltda"), QStringLiteral("Clínica Exemplo"),
                QStringLiteral("(11) 3333-4444"), QStringLiteral("www.exemplo.com.br"));
    ASSERT_EQ(e.QuickRep1->Prepare(), 2) << e.QuickRep1->Dump().toStdString();
    const QList<ReportPage>& paginas = e.QuickRep1->Pages();
    EXPECT_NEAR(paginas[0].size.width(), FromMm(215.9), 0.01) << "Letter";
    EXPECT_NEAR(paginas[0].size.height(), FromMm(279.4), 0.01);

    QStringList ordem = marcados;
    std::sort(ordem.begin(), ordem.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    QStringList impressos;
    for (int p = 0; p < paginas.size(); ++p) {
        const auto nomes = paginas[p].ItemsOf(QStringLiteral("QRLbNome_Funcionario"));
        const auto cpf = paginas[p].ItemsOf(QStringLiteral("QRLbTitCPF"));
        const auto empresa = paginas[p].ItemsOf(QStringLiteral("QRLbID_Cliente"));
        const int texto = int(std::count_if(nomes.begin(), nomes.end(),
                                            [](const PageItem* i) { return i->kind == PageItemKind::Text; }));
        EXPECT_EQ(texto, p == 0 ? 10 : 2) << "page " << p + 1;
        ASSERT_EQ(cpf.size(), size_t(texto));
        for (int i = 0; i < cpf.size(); ++i) {
            // Down the first column, then the second; each label 104.05 x 50.54 mm.
            const double x = FromMm(3.9) + (i / 5) * FromMm(104.05) + 8;
            const double y = FromMm(10.29) + (i % 5) * FromMm(50.54) + 32;
            EXPECT_NEAR(cpf[i]->rect.left(), x, 0.5) << "page " << p + 1 << " label " << i + 1;
            EXPECT_NEAR(cpf[i]->rect.top(), y, 2.0) << "page " << p + 1 << " label " << i + 1;
        }
        for (const PageItem* i : nomes) {
            if (i->kind == PageItemKind::Text)
                impressos << i->text;
        }
        for (const PageItem* i : empresa) {
            if (i->kind == PageItemKind::Text)
                EXPECT_EQ(i->text, QStringLiteral("321")) << "the client's id under \"ID Empresa:\"";
        }
    }
    EXPECT_EQ(impressos, ordem) << "name order; \"Lia\" is not ticked";
    const QStringList textos = paginas[0].Texts();
    for (const char* t : {"C.P.F:", "ID Func.:", "Data Nasc.:", "ID Empresa:", "Metalúrgica Ribeira Ltda",
                          "Clínica Exemplo", "Segurança e Saúde no Trabalho", "(11) 3333-4444", "www.exemplo.com.br",
                          "529.982.247-24", "02/01/1984"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST(Etiquetas, NoTickedEmployeeGivesNoPage)
{
    ClientDataSet ds;
    lista(ds, {});
    TQRFrmEtiqueta_Funcionarios e;
    e.pPreenche(ds, 1, {}, {}, {}, {});
    EXPECT_EQ(e.QuickRep1->Prepare(), 0);
}

} // namespace
