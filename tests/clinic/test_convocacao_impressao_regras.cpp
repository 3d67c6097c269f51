// The convocation batch print's rules, without a screen or a server: the
// parameter string of every blank form, the company's choice of the ASO and
// record packages, which convoked rows reach which form, the exams the
// audiometry and acuity items need, and the physical-exam list with its sex
// filtering and its clean-up after a failure.

#include "clinic/UConvocacaoImpressao.h"
#include "clinic/UConvocacaoImpressaoRegras.h"
#include "core/UConvocacaoCampos.h"

#include "platform/data/ClientDataSet.h"

#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace vemo;
using namespace vemo::clinic;

namespace {

TEST(ConvocacaoImpressao, EveryBlankFormGetsItsParameterString)
{
    struct Caso {
        int item;
        int medico;
        QDate data;
        const char* esperado;
    };
    const QDate dia(2025, 3, 7);
    const Caso casos[] = {
        {icASO, 0, {}, "77;0;;"},          // no doctor: "0"; no date: an empty field
        {icASO, 5301, dia, "77;5301;07/03/2025;"},
        {icASO, 0, dia, "77;0;07/03/2025;"},
        {icProntuario, 5301, dia, "77;"}, // the site alone
        {icAudio, 5301, dia, "12;"},      // the logged company
        {icAudioAnamnese, 5301, dia, "77;"},
        {icAcuidade, 0, {}, "77;"},
        {icExFisico, 0, dia, "77;0;"},    // no date for the physical exam
        {icExFisico, 5301, {}, "77;5301;"},
        {icListagem, 5301, dia, ""},
    };
    for (const Caso& c : casos) {
        ImpressaoConvocacao o;
        o.iItem = c.item;
        o.iMapRisco = 77;
        o.iMedico = c.medico;
        o.dtExame = c.data;
        EXPECT_EQ(fParametrosConvocacao(o, 12), QLatin1String(c.esperado)) << "item " << c.item;
    }
}

TEST(ConvocacaoImpressao, TheCompanysFormNumberChoosesTheASOAndRecordPackages)
{
    struct Caso {
        int item;
        int formulario;
        const char* esperado;
        int slotLido; // 0: Pack_Cfg not read
    };
    const Caso casos[] = {
        {icASO, 0, "rpt_aso.bpl", 0},
        {icASO, 1, "rpt_aso.bpl", 0},
        {icASO, 2, "rpt_aso_clinica.bpl", 37},
        {icProntuario, 1, "rpt_medical_record.bpl", 0},
        {icProntuario, 3, "rpt_prontuario_clinica.bpl", 31},
        {icAudioAnamnese, 5, "rpt_audiometry_anamnesis.bpl", 0},
        {icAcuidade, 5, "rpt_visual_acuity.bpl", 0},
        {icExFisico, 5, "rpt_physical_exam.bpl", 0},
        {icAudio, 5, "", 0}, // linked into the program
    };
    for (const Caso& c : casos) {
        int slot = 0;
        int formulario = 0;
        const QString pacote = fPacoteConvocacao(c.item, c.formulario, [&](int s, int f) {
            slot = s;
            formulario = f;
            return s == 37 ? QStringLiteral("rpt_aso_clinica ") : QStringLiteral("rpt_prontuario_clinica");
        });
        EXPECT_EQ(pacote, QLatin1String(c.esperado)) << "item " << c.item << " form " << c.formulario;
        EXPECT_EQ(slot, c.slotLido) << "item " << c.item << " form " << c.formulario;
        if (c.slotLido)
            EXPECT_EQ(formulario, c.formulario);
    }
}

// The convocation rows of a fixture: (employee, exam, selection, occupation,
// status, sex).
struct Linha {
    int funcionario;
    int exame;
    int selecao;
    int ocupacao;
    int status;
    int sexo;
};

std::unique_ptr<ClientDataSet> convocacao(std::initializer_list<Linha> linhas)
{
    std::unique_ptr<ClientDataSet> c(fCriaCdsConvocacao(nullptr));
    for (const Linha& l : linhas) {
        c->Append();
        c->FieldByName("ID_Cliente")->SetAsInteger(10);
        c->FieldByName("ID_Local")->SetAsInteger(0);
        c->FieldByName("ID_Funcionario")->SetAsInteger(l.funcionario);
        c->FieldByName("Nome_Funcionario")->SetAsString(QStringLiteral("Func %1").arg(l.funcionario));
        c->FieldByName("ID_Exame")->SetAsInteger(l.exame);
        c->FieldByName("Selecao")->SetAsInteger(l.selecao);
        c->FieldByName("indOcupacao")->SetAsInteger(l.ocupacao);
        c->FieldByName("Status")->SetAsInteger(l.status);
        c->FieldByName("Sexo")->SetAsInteger(l.sexo);
        c->FieldByName("Dsc_Sexo")->SetAsString(l.sexo == 0 ? QStringLiteral("Masculino") : QStringLiteral("Feminino"));
        c->FieldByName("Dsc_Cargo")->SetAsString(QStringLiteral("Prensista"));
        c->Post();
    }
    return c;
}

TEST(ConvocacaoImpressao, DeselectedAndUnplacedEmployeesGetNoFormAndThoseOnLeaveNoASOOrRecord)
{
    // 1 due; 2 deselected; 3 without occupation; 4 on leave.
    const auto c = convocacao({{1, 1, 0, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 0, 1, 0, 0}, {4, 1, 0, 0, 1, 1}});
    const struct {
        int item;
        QSet<int> funcionarios;
    } casos[] = {{icASO, {1}}, {icProntuario, {1}}, {icAudio, {1, 4}}, {icAudioAnamnese, {1, 4}}, {icAcuidade, {1, 4}}};
    for (const auto& caso : casos) {
        ClientDataSet copia;
        copia.SetData(c->Data());
        copia.SetFilter(fFiltroConvocacao(caso.item));
        copia.SetFiltered(true);
        QSet<int> vistos;
        for (copia.First(); !copia.Eof(); copia.Next())
            vistos << copia.FieldByName("ID_Funcionario")->AsInteger();
        EXPECT_EQ(vistos, caso.funcionarios) << "item " << caso.item;
        EXPECT_EQ(fDadosConvocacao(caso.item), QStringLiteral("CdsConvocacao"));
    }
    EXPECT_EQ(fFiltroConvocacao(icExFisico), QString()) << "the list is built already filtered";
    EXPECT_EQ(fDadosConvocacao(icExFisico), QStringLiteral("CdsExFisicoConv"));
}

// A questionnaire as the company's configuration gives it: (group, group's
// sex, question, question's sex).
std::unique_ptr<ClientDataSet> questionario(std::initializer_list<std::array<int, 4>> perguntas)
{
    auto q = std::make_unique<ClientDataSet>();
    q->AddField("ID_PergGrupo", FieldType::SmallInt);
    q->AddField("Dsc_PergGrupo", FieldType::String, 50);
    q->AddField("ID_Pergunta", FieldType::SmallInt);
    q->AddField("Dsc_Pergunta", FieldType::String, 60);
    q->AddField("SexoPG", FieldType::SmallInt);
    q->AddField("SexoP", FieldType::SmallInt);
    q->AddField("Pos_Grup", FieldType::SmallInt);
    q->AddField("Pos_Perg", FieldType::SmallInt);
    q->CreateDataSet();
    int posicao = 0;
    for (const auto& [grupo, sexoGrupo, pergunta, sexoPergunta] : perguntas)
        q->AppendRecord({grupo, QStringLiteral("Grupo %1").arg(grupo), pergunta, QStringLiteral("Pergunta %1").arg(pergunta),
                         sexoGrupo, sexoPergunta, grupo, ++posicao});
    return q;
}

std::unique_ptr<ClientDataSet> listaExFisico()
{
    auto l = std::make_unique<ClientDataSet>();
    pDefineCamposExFisicoConv(*l);
    l->CreateDataSet();
    return l;
}

// (employee, question) of every row of the list, in its order.
QList<std::pair<int, int>> linhas(ClientDataSet& l)
{
    QList<std::pair<int, int>> r;
    for (l.First(); !l.Eof(); l.Next())
        r << std::pair{l.FieldByName("ID_Funcionario")->AsInteger(), l.FieldByName("ID_Pergunta")->AsInteger()};
    return r;
}

TEST(ConvocacaoImpressao, ThePhysicalExamListKeepsTheQuestionsOfTheEmployeesSex)
{
    // Man 1 with two exams (one run), woman 2; 3 deselected, 4 without occupation.
    const auto c = convocacao({{1, 1, 0, 0, 0, 0}, {1, 8, 0, 0, 0, 0}, {2, 1, 0, 0, 1, 1}, {3, 1, 1, 0, 0, 0},
                               {4, 1, 0, 1, 0, 1}});
    // Group 91 for both; 94 for women only, with a question for both; 93 for
    // both with a question for men only.
    const auto q = questionario({{91, 2, 901, 2}, {94, 1, 907, 2}, {93, 2, 906, 0}});
    const auto l = listaExFisico();
    l->Append(); // emptied first
    l->FieldByName("ID_Funcionario")->SetAsInteger(99);
    l->Post();
    pMontaExFisicoConv(*c, *q, *l);
    const QList<std::pair<int, int>> esperado{{1, 901}, {1, 906}, {2, 901}, {2, 907}};
    EXPECT_EQ(linhas(*l), esperado);
    l->First();
    EXPECT_EQ(l->FieldByName("SEXO")->AsString(), QStringLiteral("Masculino"));
    EXPECT_EQ(l->FieldByName("PERGUNTA")->AsString(), QStringLiteral("Pergunta 901"));
    EXPECT_EQ(l->FieldByName("GRUPO")->AsString(), QStringLiteral("Grupo 91"));
    EXPECT_EQ(l->FieldByName("Dsc_Cargo")->AsString(), QStringLiteral("Prensista"));
    // The rows are left unfiltered, in the convocation's order; the
    // questionnaire emptied and closed.
    EXPECT_FALSE(c->Filtered());
    EXPECT_EQ(c->Filter(), QString());
    EXPECT_EQ(c->RecordCount(), 5);
    EXPECT_FALSE(q->Active());

    // An empty questionnaire: one bare row per employee.
    const auto vazio = questionario({});
    pMontaExFisicoConv(*c, *vazio, *l);
    const QList<std::pair<int, int>> bare{{1, 0}, {2, 0}};
    EXPECT_EQ(linhas(*l), bare);
    l->First();
    EXPECT_TRUE(l->FieldByName("ID_Pergunta")->IsNull());
    EXPECT_EQ(l->FieldByName("Nome_Funcionario")->AsString(), QStringLiteral("Func 1"));
}

TEST(ConvocacaoImpressao, AFailureWhileBuildingThePhysicalExamListLeavesTheRowsUnfiltered)
{
    const auto c = convocacao({{1, 1, 0, 0, 0, 0}});
    // A questionnaire without the question's columns.
    ClientDataSet q;
    q.AddField("SexoPG", FieldType::SmallInt);
    q.AddField("SexoP", FieldType::SmallInt);
    q.CreateDataSet();
    q.AppendRecord({2, 2});
    const auto l = listaExFisico();
    EXPECT_ANY_THROW(pMontaExFisicoConv(*c, q, *l));
    EXPECT_FALSE(c->Filtered());
    EXPECT_EQ(c->Filter(), QString());
    EXPECT_FALSE(q.Active());
}

} // namespace
