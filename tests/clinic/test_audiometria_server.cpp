// The audiometry's rows against a real server: the first store's command
// "I" + attendance + ";" + questionnaire + ";" read strictly, the anamnesis
// rows it writes (the questionnaire's items of the attendance's kind and the
// employee's sex, every answer "no"), and what it refuses with nothing
// written: another attendance's command, a questionnaire that is not one of
// audiometry, a released attendance; the thresholds' limits kept by the
// table.

#include "../config/CadastrosTestSupport.h"

#include "clinic/UAtendAudioRegras.h"
#include "clinic/UAtend_Audio.h"
#include "core/UFuncoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QCheckBox>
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
    DataPacket linha;
    linha.fields = {FieldDef{"ID_Empresa", FieldType::Integer},     FieldDef{"ID_Atendimento", FieldType::Integer},
                    FieldDef{"ID_Cliente", FieldType::Integer},     FieldDef{"ID_Funcionario", FieldType::Integer},
                    FieldDef{"ID_Local", FieldType::Integer},       FieldDef{"Atendimento", FieldType::SmallInt}};
    linha.rows = {{1, kAberto, kCliente, kFuncionario, 0, 0}};
    ClientDataSet atendimento;
    atendimento.SetData(linha);

    TFrmAtend_Audio f;
    f.DsAtendimentos->SetDataSet(&atendimento);
    SetTag(f.DsAtendimentos, 1);
    f.CdsAtend_Audio->FetchParams();
    f.CdsAtend_Audio->ParamByName(QStringLiteral("ID_Atendimento")).value = kAberto;
    f.CdsAtend_Audio->ParamByName(QStringLiteral("ID_Exame")).value = 8;
    f.CdsAtend_Audio->Open();
    f.show();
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

// The form's statements as the logged user runs them: the employee's earlier
// audiometry of the exam makes the next one sequential; the sub-unit's and the
// partner's settings are read (module 320's view right reaches them).
TEST_F(AudiometriaServidor, TheFormsStatementsReadWhatTheyNeed)
{
    const QVariantMap anterior = {{QStringLiteral("ID_Exame"), 8},
                                  {QStringLiteral("ID_Cliente"), kCliente},
                                  {QStringLiteral("ID_Funcionario"), kFuncionario}};
    const auto sequencial = [&] {
        return !fRetornaCampo(clinic::fSQLAudioAnterior(), QStringLiteral("ID_Funcionario"), anterior).isEmpty();
    };
    EXPECT_FALSE(sequencial()) << "the first audiometry is the reference";
    ASSERT_EQ(insere(kAberto, QStringLiteral("I%1;0;").arg(kAberto)), QString());
    EXPECT_TRUE(sequencial()) << "the next one is sequential";

    ClientDataSet cfg;
    EXPECT_NO_THROW(pRetornaDataSetServer(&cfg, clinic::fSQLCfgAudioLotaSub(), {{QStringLiteral("ID_Lotacao"), -1}}));
    EXPECT_TRUE(cfg.IsEmpty());
    EXPECT_NO_THROW(pRetornaDataSetServer(&cfg, clinic::fSQLCfgAudioParceiro(), {{QStringLiteral("ID_Cliente"), kCliente}}));
    EXPECT_TRUE(cfg.IsEmpty());
}

} // namespace
