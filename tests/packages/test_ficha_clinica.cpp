// What the clinical forms share without a server: the parameter string read
// as whole numbers, the physicians' signature blocks and image rule, and
// the anamnesis questionnaire laid out two questions a line.

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/TagHint.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;

TEST(FichaClinica, ParameterStringIsReadAsWholeNumbersOrNotAtAll)
{
    struct Caso {
        const char* hint;
        int campos;
        std::optional<QList<qint64>> esperado;
    } casos[] = {
        {"1;25;3;0;", 4, QList<qint64>{1, 25, 3, 0}},
        {"1;25;3;1;extra;", 4, QList<qint64>{1, 25, 3, 1}},
        {" 1 ;25;", 2, QList<qint64>{1, 25}},
        {"1;25;3;", 4, std::nullopt},    // a field short
        {"1;25;3;0", 4, std::nullopt},   // the last value without its ";"
        {"1;;3;0;", 4, std::nullopt},    // an empty field
        {"1;25 OR 1=1;3;0;", 4, std::nullopt},
        {"1;2.5;3;0;", 4, std::nullopt},
        {"", 2, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(fParametrosInteiros(QString::fromUtf8(c.hint), c.campos), c.esperado);
    }
}

namespace {

std::unique_ptr<ClientDataSet> medicos(const QStringList& valores)
{
    auto ds = std::make_unique<ClientDataSet>();
    for (const char* papel : {"_MC", "_RT"})
        for (const char* c : {"Nome", "NroCRM", "UFCRM", "MedNroRegistro", "UFNroRegistro"})
            ds->AddField(QLatin1String(c) + QLatin1String(papel), FieldType::String, 60);
    ds->CreateDataSet();
    QVariantList row;
    for (const QString& v : valores)
        row << v;
    ds->AppendRecord(row);
    return ds;
}

QStringList negritos(const RichDocument& d)
{
    QStringList t;
    for (const RichParagraph& p : d.paragraphs)
        for (const RichRun& r : p.runs)
            if (r.format.bold)
                t << r.text;
    return t;
}

} // namespace

TEST(FichaClinica, SignatureBlocksNameTheRolesInBoldAndTheRqeOnlyWithANumber)
{
    auto ds = medicos({"Ana Lima", "1234", "SP", "555", "SP", "Rui Costa", "9876", "RJ", "", "RJ"});
    EXPECT_EQ(fTextoCoordenador(ds.get()),
              QString::fromUtf8("Coordenador do PCMSO - Médico(a) do Trabalho \rDr(a). Ana Lima - CRM: 1234/SP - "
                                "RQE: 555/SP"));
    EXPECT_EQ(fTextoRespTecnico(ds.get()),
              QString::fromUtf8("Responsável Técnico - Médico(a) do Trabalho: Dr(a). Rui Costa - CRM: 9876/RJ"))
        << "no RQE number: no RQE part, though its state is there";

    const RichDocument coord = fDocumentoNegrito(fTextoCoordenador(ds.get()), kPapelCoordenador);
    ASSERT_EQ(coord.Lines(), (QStringList{QString::fromUtf8("Coordenador do PCMSO - Médico(a) do Trabalho "),
                                          "Dr(a). Ana Lima - CRM: 1234/SP - RQE: 555/SP"}));
    EXPECT_EQ(negritos(coord), QStringList{kPapelCoordenador});
    EXPECT_EQ(coord.paragraphs[0].alignment, RichAlign::Center);
    EXPECT_EQ(negritos(fDocumentoNegrito(fTextoRespTecnico(ds.get()), kPapelRespTecnico)),
              QStringList{kPapelRespTecnico});

    auto semNome = medicos({"", "1234", "SP", "555", "SP", "", "9876", "RJ", "1", "RJ"});
    EXPECT_TRUE(fTextoCoordenador(semNome.get()).isEmpty()) << "no name: an empty block, whatever else is there";
    EXPECT_TRUE(fDocumentoNegrito(fTextoRespTecnico(semNome.get()), kPapelRespTecnico).IsEmpty());
}

TEST(FichaClinica, SignatureImagePrintsOnlyWhenClientAndProfessionalAllowIt)
{
    using R = RegraAssinatura;
    struct Caso {
        R regra;
        const char* cliente;
        const char* profissional;
        bool imagem;
        bool semResultado;
        bool esperado;
    } casos[] = {
        {R::ExameFisico, "0", "0", true, false, true},
        {R::ExameFisico, "1", "0", true, false, false}, // the client refuses
        {R::ExameFisico, "0", "1", true, false, false}, // the professional refuses
        {R::ExameFisico, "", "0", true, false, false},  // NULL is not a yes
        {R::ExameFisico, "0", "0", true, true, false},  // printed without results
        {R::Prontuario, "0", "0", true, true, true},    // the record does not look at the flag
        {R::Prontuario, "0", "0", false, false, false}, // no image stored
        {R::Prontuario, "1", "0", true, false, false},
    };
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    Report r;
    auto* imagem = r.AddBand(BandType::Title, "TitleBand1", 40)->Add<ReportImage>("Img", 0, 0, 40, 20);
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << int(c.regra) << c.cliente << c.profissional << c.imagem << c.semResultado);
        EXPECT_EQ(fAssinaturaPermitida(c.regra, c.cliente, c.profissional, c.imagem, c.semResultado), c.esperado);
        imagem->SetPicture(png);
        pImagemAssinatura(c.regra, c.cliente, c.profissional, c.imagem ? bytes : QByteArray(), c.semResultado, imagem);
        EXPECT_EQ(!imagem->Picture().isNull(), c.esperado);
    }
    EXPECT_FALSE(pImagemAssinatura(R::Prontuario, "0", "0", "não é imagem", false, imagem));
    EXPECT_TRUE(imagem->Picture().isNull());
}

namespace {

// A report of one master row with the anamnesis bands over the questions.
struct Questionario {
    ClientDataSet mestre;
    ClientDataSet perguntas;
    Report relatorio;
    BandasAnamnese bandas;
    bool semResultado = false;
    bool respostas = true;

    // rows: group, group title, question, answer (-1 NULL), considerations.
    explicit Questionario(const QList<std::tuple<int, QString, QString, int, QString>>& linhas)
    {
        mestre.AddField("ID", FieldType::Integer);
        mestre.CreateDataSet();
        mestre.AppendRecord({1});
        perguntas.AddField("ID_PergGrupo", FieldType::Integer);
        perguntas.AddField("GRUPO", FieldType::String, 50);
        perguntas.AddField("PERGUNTA", FieldType::String, 60);
        perguntas.AddField("RespostaSim", FieldType::String, 15);
        perguntas.AddField("RespostaNao", FieldType::String, 15);
        perguntas.AddField("Resposta", FieldType::Integer);
        perguntas.AddField("Obs", FieldType::String, 30);
        perguntas.CreateDataSet();
        for (const auto& [grupo, titulo, pergunta, resposta, obs] : linhas)
            perguntas.AppendRecord({grupo, titulo, pergunta, pergunta == "Fuma?" ? "Fumante" : "", "",
                                    resposta < 0 ? QVariant() : QVariant(resposta), obs});
        relatorio.SetDataSet(&mestre);
        relatorio.AddBand(BandType::Detail, "DetailBand1", 0);
        bandas = pCriaBandasAnamnese(&relatorio, &perguntas, 718);
        bandas.Grupo->BeforePrint = [this](Band&, bool&) {
            pPreencheAnamnese(&perguntas, bandas, semResultado, respostas, true);
        };
    }

    // The lines printed: the title (when one prints) and the two questions
    // with their marks, "|" between the columns.
    QStringList imprime()
    {
        SetTag(bandas.QRLbGrupoPerg, 0);
        relatorio.Prepare();
        QStringList linhas;
        for (const PageItem& i : relatorio.Pages().value(0).items) {
            if (i.kind != PageItemKind::Text)
                continue;
            linhas << i.name + "=" + i.text;
        }
        return linhas;
    }
};

} // namespace

TEST(FichaClinica, AnamnesisPrintsTwoQuestionsALineAndStartsEachGroupOnANewLine)
{
    Questionario q({{1, "Hábitos", "Fuma?", 0, ""},
                    {1, "Hábitos", "Bebe?", 1, "Socialmente"},
                    {1, "Hábitos", "Dorme bem?", 2, ""},
                    {2, "Histórico", "Cirurgias?", -1, ""},
                    {2, "Histórico", "Alergias?", 1, ""}});
    std::vector<double> alturas;
    q.bandas.Linha->BeforePrint = [&](Band& b, bool&) { alturas.push_back(b.Height()); };
    const QStringList linhas = q.imprime();
    const QStringList esperado = {
        QString::fromUtf8("QRLbGrupoPerg=      ●  Hábitos"),
        "QRLbPerguntaE=Fuma?", "QRLbAbreSE=(", "QRLbRespostaES=X", "QRLbFechaSE=)", "QRLbRespostaESDescri=Fumante",
        "QRLbAbreNE=(", "QRLbFechaNE=)", QString::fromUtf8("QRLbRespostaENDescri=NÃO"), "QRLbConsideracoesE=" + QString::fromUtf8("Considerações:"),
        "QRLbPerguntaD=Bebe?", "QRLbAbreSD=(", "QRLbFechaSD=)", "QRLbRespostaDSDescri=SIM", "QRLbAbreND=(",
        "QRLbRespostaDN=X", "QRLbFechaND=)", QString::fromUtf8("QRLbRespostaDNDescri=NÃO"),
        QString::fromUtf8("QRLbConsideracoesD=Considerações:"), "QRLbObsTextoD=Socialmente",
        "QRLbPerguntaE=Dorme bem?", "QRLbAbreSE=(", "QRLbFechaSE=)", "QRLbRespostaESDescri=SIM", "QRLbAbreNE=(",
        "QRLbFechaNE=)", QString::fromUtf8("QRLbRespostaENDescri=NÃO"),
        QString::fromUtf8("QRLbGrupoPerg=      ●  Histórico"),
        "QRLbPerguntaE=Cirurgias?", "QRLbAbreSE=(", "QRLbFechaSE=)", "QRLbRespostaESDescri=SIM", "QRLbAbreNE=(",
        "QRLbFechaNE=)", QString::fromUtf8("QRLbRespostaENDescri=NÃO"),
        "QRLbPerguntaD=Alergias?", "QRLbAbreSD=(", "QRLbFechaSD=)", "QRLbRespostaDSDescri=SIM", "QRLbAbreND=(",
        "QRLbRespostaDN=X", "QRLbFechaND=)", QString::fromUtf8("QRLbRespostaDNDescri=NÃO"),
    };
    EXPECT_EQ(linhas, esperado) << linhas.join("\n").toStdString();
    // 26 where a considerations text prints, else 13; a third question alone
    // on its line; value 2 and NULL mark nothing.
    EXPECT_EQ(alturas, (std::vector<double>{26, 13, 13}));
}

TEST(FichaClinica, AnamnesisWithoutResultsPrintsEmptyBoxesOnTallLines)
{
    for (const bool semResultado : {true, false}) {
        SCOPED_TRACE(semResultado ? "without results" : "a convocation (answers not printed)");
        Questionario q({{1, "Hábitos", "Fuma?", 0, "Muito"}, {1, "Hábitos", "Bebe?", 1, ""}, {1, "Hábitos", "Corre?", 0, ""}});
        q.semResultado = semResultado;
        q.respostas = semResultado; // without results in variant 0; a convocation prints no answers
        std::vector<double> alturas;
        q.bandas.Linha->BeforePrint = [&](Band& b, bool&) { alturas.push_back(b.Height()); };
        const QStringList linhas = q.imprime();
        for (const QString& l : linhas) {
            EXPECT_FALSE(l.startsWith("QRLbRespostaES=") || l.startsWith("QRLbRespostaEN=")
                         || l.startsWith("QRLbRespostaDS=") || l.startsWith("QRLbRespostaDN="))
                << l.toStdString();
            EXPECT_FALSE(l.startsWith("QRLbObsTexto")) << l.toStdString();
        }
        EXPECT_EQ(alturas, (std::vector<double>{26, 26}));
    }
}
