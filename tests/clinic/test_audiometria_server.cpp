// The audiometry's rows against a real server: the first store's command
// "I" + attendance + ";" + questionnaire + ";" read strictly, the anamnesis
// rows it writes (the questionnaire's items of the attendance's kind and the
// employee's sex, every answer "no"), and what it refuses with nothing
// written: another attendance's command, a questionnaire that is not one of
// audiometry, a released attendance; the thresholds' limits kept by the
// table; the form's save of all its rows in one apply, and a second
// workstation's stale save refused.

#include "../config/CadastrosTestSupport.h"

#include "clinic/UAtendAudioRegras.h"
#include "clinic/UAtend_Audio.h"
#include "packages/clinical/UFichaAudio.h"
#include "core/UFuncoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include "server/atendimentos/ComandosAtendimento.h"

using namespace vemo;
using namespace vemo::test;
using namespace vemo::server;

namespace {

constexpr int kCliente = 959001;
constexpr int kFuncionario = 959002;
constexpr int kAberto = 959101;
constexpr int kLiberado = 959102;
constexpr int kQuestionario = 9591;
constexpr int kGrupo = 9591;
constexpr int kPergunta = 9591; // asked of everybody in an admissional
constexpr int kNaoAdmissional = 9592;
constexpr int kFeminina = 9593;
constexpr int kAudiometro = 9591;

TEST(ComandoAudiometria, TheCommandIsReadStrictly)
{
    EXPECT_EQ(fLeComandoAudiometria(QStringLiteral("I70;3;")), (ComandoAudiometria{70, 3}));
    EXPECT_EQ(fLeComandoAudiometria(QStringLiteral("I70;0;")), (ComandoAudiometria{70, 0}));
    EXPECT_EQ(fLeComandoAudiometria(QString()), std::nullopt);
    EXPECT_EQ(fLeComandoAudiometria(QStringLiteral("V70;3;")), std::nullopt);
    for (const char* texto : {"I70;", "I70;3", "I70;3;4;", "I;3;", "I70;x;", "I70 OR 1=1;3;", "I-70;3;"}) {
        SCOPED_TRACE(texto);
        try {
            fLeComandoAudiometria(QString::fromLatin1(texto));
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Comando da avaliação audiológica recusado: formato inválido")))
                << e.message().toStdString();
        }
    }
}

class AudiometriaServidor : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Audio', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Func Audio', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo) VALUES (%1, 0)").arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (8, 'Audiometria', 0, 0) ON CONFLICT DO NOTHING"));
        for (const auto& [id, status] : {std::pair{kAberto, 0}, std::pair{kLiberado, 1}}) {
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status) VALUES"
                               " (%1, 1, %2, %3, 2, 0, 0, 1, 0, %4)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(kFuncionario)
                    .arg(status));
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame) VALUES (%1, 8)").arg(id));
        }
        // An audiometry questionnaire: one item for everybody in an
        // admissional, one not asked in an admissional, one for women only.
        sql(QStringLiteral("INSERT INTO Cfg_Anamnese (ID_AnamCFG, Descricao, Tipo_AnamCFG) VALUES (%1, 'Audio Teste', 2)")
                .arg(kQuestionario));
        sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao) VALUES (%1, 'Grupo Audio')").arg(kGrupo));
        sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao, Sexo) VALUES (%1, 'Pergunta A', 2),"
                           " (%2, 'Pergunta B', 2), (%3, 'Pergunta C', 1)")
                .arg(kPergunta)
                .arg(kNaoAdmissional)
                .arg(kFeminina));
        sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (%1, %2, 1)")
                .arg(kQuestionario)
                .arg(kGrupo));
        sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Admissional, Posicao)"
                           " VALUES (%1, %2, %3, 0, 1), (%1, %2, %4, 1, 2), (%1, %2, %5, 0, 3)")
                .arg(kQuestionario)
                .arg(kGrupo)
                .arg(kPergunta)
                .arg(kNaoAdmissional)
                .arg(kFeminina));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Equipamentos WHERE ID_Equipamento = %1").arg(kAudiometro));
        sql(QStringLiteral("DELETE FROM Cfg_Anamnese WHERE ID_AnamCFG = %1").arg(kQuestionario));
        sql(QStringLiteral("DELETE FROM Perg_Anamnese WHERE ID_Pergunta IN (%1, %2, %3)")
                .arg(kPergunta)
                .arg(kNaoAdmissional)
                .arg(kFeminina));
        sql(QStringLiteral("DELETE FROM Perg_Grupos WHERE ID_PergGrupo = %1").arg(kGrupo));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(kFuncionario));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kFuncionario));
    }

    // The audiometry row of the attendance stored with the command; the
    // server's refusal (empty: kept).
    QString insere(int atendimento, const QString& comando, const QVariantMap& valores = {})
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMEx_Avaliacao, QStringLiteral("DspAtend_Audio"), {atendimento, 8});
        ds.Append();
        ds.FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(atendimento);
        ds.FieldByName(QStringLiteral("ID_Exame"))->SetValue(8);
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
        return aplicaComComando({&ds}, comando);
    }

    // The open attendance's row as the exam procedure hands it to the form.
    static void pAtendimento(ClientDataSet& atendimento)
    {
        DataPacket linha;
        linha.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"ID_Atendimento", FieldType::Integer},
                        FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Funcionario", FieldType::Integer},
                        FieldDef{"ID_Local", FieldType::Integer},   FieldDef{"Atendimento", FieldType::SmallInt}};
        linha.rows = {{1, kAberto, kCliente, kFuncionario, 0, 0}};
        atendimento.SetData(linha);
    }

    // The form on the open attendance's audiometry, editable with the Tag 0,
    // shown.
    static void pMostra(TFrmAtend_Audio& f, ClientDataSet& atendimento, int tag)
    {
        f.DsAtendimentos->SetDataSet(&atendimento);
        SetTag(f.DsAtendimentos, tag);
        f.CdsAtend_Audio->FetchParams();
        f.CdsAtend_Audio->ParamByName(QStringLiteral("ID_Atendimento")).value = kAberto;
        f.CdsAtend_Audio->ParamByName(QStringLiteral("ID_Exame")).value = 8;
        f.CdsAtend_Audio->Open();
        f.show();
    }

    // The open attendance's audiometry stored with its anamnesis (every
    // answer "no") and an audiometer, shown editable on the form.
    void abreGravada(TFrmAtend_Audio& f, ClientDataSet& atendimento)
    {
        sql(QStringLiteral("INSERT INTO Equipamentos (ID_Equipamento, Descricao, Tipo_Equipamento, Status)"
                           " VALUES (%1, 'Audiômetro Teste', 0, 0)")
                .arg(kAudiometro));
        ASSERT_EQ(insere(kAberto, QStringLiteral("I%1;%2;").arg(kAberto).arg(kQuestionario),
                         {{QStringLiteral("ID_Audiometro"), kAudiometro}}),
                  QString());
        pAtendimento(atendimento);
        pMostra(f, atendimento, 0);
        f.PgcAudio->setCurrentWidget(f.TabShtAnamnese);
        ASSERT_TRUE(f.CdsAtend_AudioAnam->Active());
        ASSERT_TRUE(f.CdAtend_AudioObs->Active());
    }

    // What the user fills in every part of the form: a threshold, the
    // opinion, an answer "yes" and its observation.
    static void preenche(TFrmAtend_Audio& f)
    {
        ClientDataSet* audio = f.CdsAtend_Audio;
        if (!audio->IsEditing())
            audio->Edit();
        audio->FieldByName(QStringLiteral("ODVA1k"))->SetAsInteger(25);
        ClientDataSet* ad = f.CdsAtend_AudioAd;
        if (ad->IsEmpty())
            ad->Append();
        else
            ad->Edit();
        ad->FieldByName(QStringLiteral("Parecer"))->SetAsString(QStringLiteral("Desta estação"));
        ClientDataSet* anamnese = f.CdsAtend_AudioAnam;
        ASSERT_TRUE(anamnese->Locate(QStringLiteral("ID_Pergunta"), kPergunta));
        anamnese->Edit();
        anamnese->FieldByName(QStringLiteral("Resposta"))->SetAsInteger(0);
        anamnese->Post();
        ClientDataSet* obs = f.CdAtend_AudioObs;
        obs->Append();
        obs->FieldByName(QStringLiteral("ID_Atendimento"))->SetAsInteger(kAberto);
        obs->FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(8);
        obs->FieldByName(QStringLiteral("ID_PergGrupo"))->SetAsInteger(kGrupo);
        obs->FieldByName(QStringLiteral("ID_Pergunta"))->SetAsInteger(kPergunta);
        obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Zumbido à noite"));
        obs->Post();
    }

    // The stored audiometry: threshold | opinion | answers | observations.
    static QString gravada()
    {
        return valorSql(QStringLiteral("SELECT concat_ws(' | ', COALESCE(A.ODVA1k::text, '-'),"
                                       " COALESCE((SELECT Parecer FROM Atend_AudioAd WHERE ID_Atendimento = %1), '-'),"
                                       " (SELECT string_agg(ID_Pergunta || '=' || Resposta, ' ' ORDER BY Pos_Perg)"
                                       " FROM Atend_AudioAnam WHERE ID_Atendimento = %1),"
                                       " COALESCE((SELECT string_agg(Obs, ' ') FROM Atend_AudioObs"
                                       " WHERE ID_Atendimento = %1), '-'))"
                                       " FROM Atend_Audio A WHERE A.ID_Atendimento = %1")
                            .arg(kAberto))
            .toString();
    }

    static QString respostas(int atendimento)
    {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Pergunta || '=' || Resposta, ' ' ORDER BY Pos_Perg)"
                                       " FROM Atend_AudioAnam WHERE ID_Atendimento = %1")
                            .arg(atendimento))
            .toString();
    }

    static int linhas(int atendimento)
    {
        return valorSql(QStringLiteral("SELECT COUNT(*) FROM Atend_Audio WHERE ID_Atendimento = %1").arg(atendimento))
            .toInt();
    }
};

TEST_F(AudiometriaServidor, TheFirstStoreWritesTheAnamnesisOfTheKindAndSex)
{
    EXPECT_EQ(insere(kAberto, QStringLiteral("I%1;%2;").arg(kAberto).arg(kQuestionario)), QString());
    EXPECT_EQ(linhas(kAberto), 1);
    EXPECT_EQ(respostas(kAberto), QStringLiteral("%1=1").arg(kPergunta));
    // The provider reads them with the group's and the question's texts.
    ClientDataSet anamnese;
    abreProvedor(anamnese, dm.DMEx_Avaliacao, QStringLiteral("DpsAtend_AudioAnam"), {kAberto, 8});
    ASSERT_EQ(anamnese.RecordCount(), 1);
    EXPECT_EQ(anamnese.FieldByName(QStringLiteral("DscPergGrupo"))->AsString(), QStringLiteral("Grupo Audio"));
    EXPECT_EQ(anamnese.FieldByName(QStringLiteral("DscPerAnamnese"))->AsString(), QStringLiteral("Pergunta A"));
    EXPECT_FALSE(valorSql(QStringLiteral("SELECT Dta_Cad FROM Atend_Audio WHERE ID_Atendimento = %1").arg(kAberto))
                     .isNull())
        << "the server dates the row";
}

TEST_F(AudiometriaServidor, WithoutAQuestionnaireTheRowIsStoredWithNoAnamnesis)
{
    EXPECT_EQ(insere(kAberto, QStringLiteral("I%1;0;").arg(kAberto)), QString());
    EXPECT_EQ(linhas(kAberto), 1);
    EXPECT_EQ(respostas(kAberto), QString());
}

TEST_F(AudiometriaServidor, WhatTheCommandRefusesLeavesNothingWritten)
{
    const struct {
        const char* caso;
        int atendimento;
        QString comando;
        QVariantMap valores;
        const char* motivo;
    } casos[] = {
        {"another attendance's command", kAberto, QStringLiteral("I%1;%2;").arg(kLiberado).arg(kQuestionario), {},
         "acompanha somente a inclusão"},
        {"a physical examination's questionnaire", kAberto, QStringLiteral("I%1;2;").arg(kAberto), {},
         "não é um questionário de audiometria"},
        {"a malformed command", kAberto, QStringLiteral("I%1;").arg(kAberto), {}, "formato inválido"},
        {"a released attendance", kLiberado, QStringLiteral("I%1;%2;").arg(kLiberado).arg(kQuestionario), {},
         "ASO"},
        {"a threshold beyond 130 dB", kAberto, QStringLiteral("I%1;%2;").arg(kAberto).arg(kQuestionario),
         {{QStringLiteral("ODVA1k"), 131}}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString recusa = insere(c.atendimento, c.comando, c.valores);
        EXPECT_FALSE(recusa.isEmpty());
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.motivo))) << recusa.toStdString();
        EXPECT_EQ(linhas(c.atendimento), 0);
        EXPECT_EQ(respostas(c.atendimento), QString());
    }
}

// The evaluation, its opinion, the anamnesis' answers and their
// observations are one apply, the evaluation first: the opinion refused
// (another workstation stored it first) keeps nothing of the rest; saved
// again once it may be, all of it is stored.
TEST_F(AudiometriaServidor, TheEvaluationAndItsOpinionAnswersAndNotesAreStoredTogetherOrNotAtAll)
{
    ClientDataSet atendimento;
    TFrmAtend_Audio f;
    ASSERT_NO_FATAL_FAILURE(abreGravada(f, atendimento));
    const QString antes = QStringLiteral("- | - | %1=1 | -").arg(kPergunta);
    ASSERT_EQ(gravada(), antes);
    ASSERT_NO_FATAL_FAILURE(preenche(f));

    sql(QStringLiteral("INSERT INTO Atend_AudioAd (ID_Atendimento, ID_Exame, Parecer) VALUES (%1, 8, 'Da outra estação')")
            .arg(kAberto));
    EXPECT_ANY_THROW(f.pGravar());
    EXPECT_EQ(gravada(), QStringLiteral("- | Da outra estação | %1=1 | -").arg(kPergunta))
        << "nothing of this workstation's save is kept";

    sql(QStringLiteral("DELETE FROM Atend_AudioAd WHERE ID_Atendimento = %1").arg(kAberto));
    f.pGravar();
    EXPECT_EQ(gravada(), QStringLiteral("25 | Desta estação | %1=0 | Zumbido à noite").arg(kPergunta));
    f.close();
}

// A second workstation stored a threshold of the same audiometry while the
// form was open: the form's save of it, read before, is refused with the
// message of a row another user changed, and takes nothing with it.
TEST_F(AudiometriaServidor, AStaleSaveIsRefusedWithoutOverwritingAnotherWorkstationsThreshold)
{
    ClientDataSet atendimento;
    TFrmAtend_Audio f;
    ASSERT_NO_FATAL_FAILURE(abreGravada(f, atendimento));

    remote::RemoteConnection outra;
    conecta(outra);
    remote::RemoteProviderConnection provedores(&outra, QStringLiteral("TDMEX_Avaliacao"));
    ClientDataSet la;
    abreProvedor(la, &provedores, QStringLiteral("DspAtend_Audio"), {kAberto, 8});
    la.Edit();
    la.FieldByName(QStringLiteral("ODVA1k"))->SetAsInteger(30);
    la.Post();
    ASSERT_EQ(aplicaComComando({&la}, QString()), QString());

    ASSERT_NO_FATAL_FAILURE(preenche(f));
    try {
        f.pGravar();
        ADD_FAILURE() << "the stale save was kept";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
            << e.message().toStdString();
    }
    EXPECT_EQ(gravada(), QStringLiteral("30 | - | %1=1 | -").arg(kPergunta));
    for (ClientDataSet* ds : {f.CdsAtend_Audio, f.CdsAtend_AudioAd, f.CdsAtend_AudioAnam, f.CdAtend_AudioObs})
        ds->CancelUpdates();
    f.close();
}

// Read-only (the exam procedure's attendance concluded or not editable): the
// missing row is still stored with its anamnesis, and every field and answer
// is locked while "Confirmar" and the prints stay usable.
TEST_F(AudiometriaServidor, ReadOnlyTheMissingRowIsStillStoredAndNothingElseChanges)
{
    DataPacket empresa;
    empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"ID_AnamAudio", FieldType::Integer},
                      FieldDef{"ID_FrmAudio", FieldType::SmallInt}};
    empresa.rows = {{1, kQuestionario, 1}};
    dm.CdsEmpConn->SetData(empresa);
    ClientDataSet atendimento;
    pAtendimento(atendimento);
    TFrmAtend_Audio f;
    pMostra(f, atendimento, 1);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(kAberto), 1);
    EXPECT_EQ(respostas(kAberto), QStringLiteral("%1=1").arg(kPergunta));
    EXPECT_FALSE(f.DBLkpCmbAudiometro->isEnabled());
    EXPECT_FALSE(f.CmbMeatoscopiaOD->isEnabled());
    EXPECT_TRUE(f.fLimiar(QStringLiteral("ODVA250"))->isReadOnly());
    EXPECT_TRUE(f.fLimiar(QStringLiteral("OEVO4k"))->isReadOnly());
    EXPECT_FALSE(f.fMarca(QStringLiteral("OEVAAR8k"))->isEnabled());
    EXPECT_FALSE(f.DBCkbClas_SS->isEnabled());
    EXPECT_TRUE(f.BtnOk->isEnabled());
    EXPECT_TRUE(f.BtnImprimirAvaliacao->isEnabled());
    f.PgcAudio->setCurrentWidget(f.TabShtAnamnese);
    auto* ck = f.findChild<QCheckBox*>(QStringLiteral("ckb_A_%1_%2").arg(kGrupo).arg(kPergunta));
    ASSERT_NE(ck, nullptr);
    EXPECT_FALSE(ck->isEnabled());
    EXPECT_TRUE(f.BtnImprimirAnamnese->isEnabled());
    f.close();
}

// An editable form whose stored row no longer agrees with the exam
// procedure's order sets it again, kept with "Confirmar".
TEST_F(AudiometriaServidor, TheStoredRowFollowsTheProceduresOrder)
{
    // The employee's reference audiometry of a year before.
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                       " Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status) VALUES (959110, 1, %1, %2, 2, 0,"
                       " 0, 1, 0, 0)")
            .arg(kCliente)
            .arg(kFuncionario));
    sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame) VALUES (959110, 8, '2025-01-10')"));
    ASSERT_EQ(insere(959110, QStringLiteral("I959110;0;"), {{QStringLiteral("Ex_Referencial"), 0}}), QString());
    sql(QStringLiteral("UPDATE Atend_Exames SET Dta_Exame = '2026-01-10' WHERE ID_Atendimento = %1").arg(kAberto));
    ASSERT_EQ(insere(kAberto, QStringLiteral("I%1;0;").arg(kAberto), {{QStringLiteral("Ex_Referencial"), 0}}), QString());

    ClientDataSet atendimento;
    pAtendimento(atendimento);
    const auto armazenado = [] {
        return valorSql(QStringLiteral("SELECT Ex_Referencial FROM Atend_Audio WHERE ID_Atendimento = %1").arg(kAberto))
            .toInt();
    };
    const struct {
        const char* caso;
        const char* ordExame;
        int exReferencial;
    } casos[] = {
        {"order not chosen: compared with the reference", "NULL", 1},
        {"marked reference: renewed", "1", 0},
        {"marked sequential again", "2", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("UPDATE Atend_Exames SET ordExame = %1 WHERE ID_Atendimento = %2")
                .arg(QLatin1String(c.ordExame))
                .arg(kAberto));
        TFrmAtend_Audio f;
        pMostra(f, atendimento, 0);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.CdsAtend_Audio->FieldByName(QStringLiteral("Ex_Referencial"))->AsInteger(), c.exReferencial);
        // Kept as the save keeps the row (no audiometer is needed for it here).
        if (f.CdsAtend_Audio->IsEditing())
            f.CdsAtend_Audio->Post();
        EXPECT_EQ(f.CdsAtend_Audio->ApplyUpdates(0), 0);
        EXPECT_EQ(armazenado(), c.exReferencial);
        f.close();
    }
}

// The form's statements as the logged user runs them: the exam procedure's
// order and the employee's latest reference audiometry before the exam by
// exam date decide the order, which the printed form shows; the sub-unit's
// and the partner's settings are read (module 320's view right reaches them).
TEST_F(AudiometriaServidor, TheFormsStatementsReadWhatTheyNeed)
{
    const auto ordem = [](int atendimento) {
        ClientDataSet d;
        pRetornaDataSetServer(&d, clinic::fSQLOrdemAudio(),
                              {{QStringLiteral("ID_Atendimento"), atendimento}, {QStringLiteral("ID_Exame"), 8}});
        EXPECT_EQ(d.RecordCount(), 1);
        const Field* r = d.FieldByName(QStringLiteral("ID_Referencia"));
        return std::pair{clinic::fExReferencialAudio(d.FieldByName(QStringLiteral("ordExame"))->AsInteger(), !r->IsNull()),
                         r->IsNull() ? 0 : r->AsInteger()};
    };
    EXPECT_EQ(ordem(kAberto), (std::pair{0, 0})) << "the first audiometry is the reference";
    ASSERT_EQ(insere(kAberto, QStringLiteral("I%1;0;").arg(kAberto)), QString());
    EXPECT_EQ(ordem(kLiberado), (std::pair{1, kAberto})) << "the next one on the same day is sequential";

    // The attendances in the order they are typed, each with its exam date and
    // the procedure's order; the last one, the oldest exam, typed late.
    sql(QStringLiteral("DELETE FROM Atend_Audio WHERE ID_Atendimento = %1").arg(kAberto));
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente) VALUES (%1) ON CONFLICT DO NOTHING").arg(kCliente));
    sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario) VALUES (%1) ON CONFLICT DO NOTHING").arg(kFuncionario));
    const auto remove = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Func_Ad WHERE ID_Funcionario = %1").arg(kFuncionario));
    });
    const struct {
        int atendimento;
        const char* dtaExame;
        const char* ordExame;
        int referencia;     // the reference it is compared with (0 none)
        int exReferencial;
        const char* impresso;
    } casos[] = {
        {959111, "2025-01-10", "NULL", 0, 0, "Referencial"},
        {959112, "2026-01-10", "2", 959111, 1, "Sequencial"},
        {959113, "2026-07-10", "1", 959111, 0, "Referencial"},
        {959114, "2027-01-10", "2", 959113, 1, "Sequencial"},
        {959115, "2024-01-10", "NULL", 0, 0, "Referencial"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dtaExame);
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                           " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status) VALUES"
                           " (%1, 1, %2, %3, 3, 0, 0, 1, 0, 0)")
                .arg(c.atendimento)
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, ordExame)"
                           " VALUES (%1, 8, '%2', %3)")
                .arg(c.atendimento)
                .arg(QLatin1String(c.dtaExame), QLatin1String(c.ordExame)));
        const auto [exReferencial, referencia] = ordem(c.atendimento);
        EXPECT_EQ(referencia, c.referencia);
        EXPECT_EQ(exReferencial, c.exReferencial);
        ASSERT_EQ(insere(c.atendimento, QStringLiteral("I%1;0;").arg(c.atendimento),
                         {{QStringLiteral("Ex_Referencial"), exReferencial}}),
                  QString());
    }
    EXPECT_EQ(ordem(959112), (std::pair{1, 959111})) << "an older exam typed later changes no later comparison";
    // The printed form shows each one's order, and follows the procedure
    // when it renews the reference after the row was stored.
    sql(QStringLiteral("UPDATE Atend_Exames SET ordExame = 1 WHERE ID_Atendimento = 959114"));
    const QString impresso = QStringLiteral("SELECT string_agg(EX_REFERENCIAL, ',' ORDER BY DTA_EXAME) FROM (SELECT ")
                             + QString::fromUtf8(packs::kSQLColunasAudio) + u' ' + QString::fromUtf8(packs::kSQLJuncoesAudio)
                             + QStringLiteral("WHERE A.ID_Cliente = %1) T").arg(kCliente);
    EXPECT_EQ(valorSql(impresso).toString(),
              QStringLiteral("Referencial,Referencial,Sequencial,Referencial,Referencial"));

    ClientDataSet cfg;
    EXPECT_NO_THROW(pRetornaDataSetServer(&cfg, clinic::fSQLCfgAudioLotaSub(), {{QStringLiteral("ID_Lotacao"), -1}}));
    EXPECT_TRUE(cfg.IsEmpty());
    EXPECT_NO_THROW(pRetornaDataSetServer(&cfg, clinic::fSQLCfgAudioParceiro(), {{QStringLiteral("ID_Cliente"), kCliente}}));
    EXPECT_TRUE(cfg.IsEmpty());
}

} // namespace
