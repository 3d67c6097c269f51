// The anamnesis catalogue and the questionnaires against a real server: a
// new question's defaults and its duplicate rule through the form; a
// questionnaire's groups and questions added through the searches (their
// positions, the sex filter, the exam flags a group allows its questions), a
// new questionnaire saved before its first group, and a group that takes its
// questions with it when it is deleted.

#include "CadastrosTestSupport.h"

#include "config/UCadPerg_Anamnese.h"
#include "config/UCadPerg_Grupos.h"
#include "config/UCfg_Anamnese.h"
#include "core/UCamposModulos.h"
#include "core/UFuncoes.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "platform/ui/DataSource.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"

using namespace vemo;
using namespace vemo::test;

namespace {

class Questionarios : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        // The search dialog reaches only the modules the user's rights list.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 30, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (1, 30, 100, 0, 0, 0, 0, 0), (1, 30, 101, 0, 0, 0, 0, 0),"
                           " (1, 30, 103, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The suite's database is shared by its tests.
        sql(QStringLiteral("DELETE FROM Cfg_AnamGrupos WHERE ID_AnamCFG IN (1, 2) OR ID_PergGrupo BETWEEN 931 AND 934"));
        sql(QStringLiteral("DELETE FROM Cfg_Anamnese WHERE Descricao = 'Audiometria Ocupacional'"));
        sql(QStringLiteral("DELETE FROM Perg_Anamnese WHERE ID_Pergunta BETWEEN 941 AND 943"));
        sql(QStringLiteral("DELETE FROM Perg_Grupos WHERE ID_PergGrupo BETWEEN 931 AND 934"));
        sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao, Sexo, Status) VALUES"
                           " (931, 'Circulatórias', 2, 0), (932, 'Otológicas', 2, 0), (933, 'Antigas', 2, 1),"
                           " (934, 'Obstétricas', 1, 0)"));
        sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao, Sexo, Status) VALUES"
                           " (941, 'Está gestante?', 1, 0), (942, 'Fuma?', 2, 0), (943, 'Problema de próstata?', 0, 0)"));
    }

    void abreQuestionario(int id)
    {
        dm.CdsCfg_Anamnese->Close();
        pSetDMModulo(100, QStringLiteral("ID_AnamCFG = %1").arg(id), QString());
        dm.CdsCfg_Anamnese->Open();
    }

    // Answers the search dialog with what it finds for the text (the first
    // row), and the entry dialog with fnDialogo (confirmed when left open).
    // Returns whether the entry dialog was shown.
    template <class D>
    bool inclui(QPushButton* botao, const QString& texto, const std::function<void(D&)>& fnDialogo = {},
                int* achados = nullptr)
    {
        bool dialogo = false;
        ModalScope respostas([&](QDialog* d) {
            if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                p->EdTextoPesquisa->setText(texto);
                p->BtnPesquisa->click();
                const int n = p->DsPesquisa->DataSet()->RecordCount();
                if (achados)
                    *achados = n;
                if (n == 0)
                    return int(mrCancel);
                p->BtnOk->click();
                return p->result();
            }
            auto* e = dynamic_cast<D*>(d);
            if (!e)
                return int(mrCancel);
            dialogo = true;
            if (fnDialogo)
                fnDialogo(*e);
            if (e->isVisible())
                e->Painel.BtnOk->click();
            return e->result();
        });
        botao->click();
        return dialogo;
    }

    QString posicoes(const QString& tabela, const QString& chave, const QString& condicao)
    {
        return valorSql(QStringLiteral("SELECT string_agg(%1 || ':' || Posicao, ',' ORDER BY Posicao) FROM %2 WHERE %3")
                            .arg(chave, tabela, condicao))
            .toString();
    }
};

TEST_F(Questionarios, GroupsLandAfterTheLastOneAndAGroupAlreadyInOrDeactivatedIsNotAdded)
{
    abreQuestionario(1);
    comForm<TFrmCfg_Anamnese>(100, acEditar, [&](TFrmCfg_Anamnese& f) {
        EXPECT_FALSE(f.BtnEditarGrupo->isEnabled());
        EXPECT_FALSE(f.BtnIncluirItem->isEnabled());
        EXPECT_TRUE(inclui<TFrmCfg_AnamGrupos>(f.BtnIncluirGrupo, QStringLiteral("Circulatórias"), [](TFrmCfg_AnamGrupos& d) {
            EXPECT_EQ(d.EdDescricao->text(), QStringLiteral("Circulatórias"));
            EXPECT_EQ(d.DBEdPosicao->text(), QStringLiteral("1"));
            EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
            for (DBCheckBox* c : d.CkbExames)
                EXPECT_TRUE(c->isChecked()) << c->text().toStdString();
        }));
        EXPECT_TRUE(inclui<TFrmCfg_AnamGrupos>(f.BtnIncluirGrupo, QStringLiteral("Otológicas"),
                                               [](TFrmCfg_AnamGrupos& d) { EXPECT_EQ(d.DBEdPosicao->text(), QStringLiteral("2")); }));
        EXPECT_EQ(texto(f.CdsCfg_AnamGrupos, "ID_PergGrupo"), QStringLiteral("932"));
        EXPECT_EQ(f.GbItens->title(), QStringLiteral("Perguntas (Patologias) - Otológicas"));
        EXPECT_TRUE(f.BtnIncluirItem->isEnabled());
        // Again, and a deactivated one: nothing happens.
        EXPECT_FALSE(inclui<TFrmCfg_AnamGrupos>(f.BtnIncluirGrupo, QStringLiteral("Circulatórias")));
        EXPECT_FALSE(inclui<TFrmCfg_AnamGrupos>(f.BtnIncluirGrupo, QStringLiteral("Antigas")));
        EXPECT_EQ(f.CdsCfg_AnamGrupos->RecordCount(), 2);
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(posicoes(QStringLiteral("Cfg_AnamGrupos"), QStringLiteral("ID_PergGrupo"), QStringLiteral("ID_AnamCFG = 1")),
              QStringLiteral("931:1,932:2"));
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_F(Questionarios, AWomensGroupOffersOnlyWomensQuestionsWhichUseOnlyTheGroupsExamsAndGoWithIt)
{
    // The women's group is not used in the periodic exam nor in the consultation.
    sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Periodico, Consulta, Posicao) VALUES"
                       " (1, 934, 1, 1, 1)"));
    abreQuestionario(1);
    comForm<TFrmCfg_Anamnese>(100, acEditar, [&](TFrmCfg_Anamnese& f) {
        ASSERT_EQ(texto(f.CdsCfg_AnamGrupos, "ID_PergGrupo"), QStringLiteral("934"));
        int achados = -1;
        // Every question the search offers (all end in "?"): one, the women's.
        EXPECT_TRUE(inclui<TFrmCfg_AnamItens>(f.BtnIncluirItem, QStringLiteral("?"), [](TFrmCfg_AnamItens& d) {
            EXPECT_EQ(d.EdGrupo->text(), QStringLiteral("Obstétricas"));
            EXPECT_EQ(d.EdDescricao->text(), QStringLiteral("Está gestante?"));
            EXPECT_EQ(d.DBEdPosicao->text(), QStringLiteral("1"));
            const QStringList campos = fCamposExame();
            for (int i = 0; i < campos.size(); ++i) {
                const bool usado = campos[i] != QStringLiteral("Periodico") && campos[i] != QStringLiteral("Consulta");
                EXPECT_EQ(d.CkbExames[i]->isEnabled(), usado) << campos[i].toStdString();
                EXPECT_EQ(d.CkbExames[i]->isChecked(), usado) << campos[i].toStdString();
            }
        }, &achados));
        EXPECT_EQ(achados, 1);
        for (const char* outra : {"Fuma", "próstata"}) {
            EXPECT_FALSE(inclui<TFrmCfg_AnamItens>(f.BtnIncluirItem, QString::fromUtf8(outra), {}, &achados)) << outra;
            EXPECT_EQ(achados, 0) << outra;
        }
        EXPECT_EQ(f.CdsCfg_AnamItens->RecordCount(), 1);
        EXPECT_TRUE(f.BtnExcluirItem->isEnabled());
        EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamItens"),
                         QStringLiteral("ID_AnamCFG = 1 AND ID_PergGrupo = 934 AND ID_Pergunta = 941 AND Posicao = 1"
                                        " AND Periodico = 1 AND Consulta = 1 AND Admissional = 0")),
                  1);

        // Deleting the group: declined, nothing; confirmed, its questions go too.
        log.answer(mbNo);
        f.BtnExcluirGrupo->click();
        EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamGrupos"), QStringLiteral("ID_PergGrupo = 934")), 1);
        log.answer(mbYes);
        f.BtnExcluirGrupo->click();
        EXPECT_FALSE(f.CdsCfg_AnamItens->Active());
        EXPECT_FALSE(f.BtnEditarGrupo->isEnabled());
        EXPECT_FALSE(f.BtnIncluirItem->isEnabled());
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamGrupos"), QStringLiteral("ID_PergGrupo = 934")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamItens"), QStringLiteral("ID_PergGrupo = 934")), 0);
}

TEST_F(Questionarios, QuestionsOfAGroupLandAfterTheLastOne)
{
    sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (2, 931, 1)"));
    sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) VALUES (2, 931, 942, 7)"));
    abreQuestionario(2);
    comForm<TFrmCfg_Anamnese>(100, acEditar, [&](TFrmCfg_Anamnese& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Anamnese do Exame Físico"));
        EXPECT_TRUE(inclui<TFrmCfg_AnamItens>(f.BtnIncluirItem, QStringLiteral("próstata")));
        // Already under the group.
        EXPECT_FALSE(inclui<TFrmCfg_AnamItens>(f.BtnIncluirItem, QStringLiteral("Fuma")));
    }, log);
    EXPECT_EQ(posicoes(QStringLiteral("Cfg_AnamItens"), QStringLiteral("ID_Pergunta"), QStringLiteral("ID_AnamCFG = 2")),
              QStringLiteral("942:7,943:8"));
}

TEST_F(Questionarios, ANewQuestionnaireIsSavedBeforeItsFirstGroupOrLeftAsItWas)
{
    const int antes = linhas(QStringLiteral("Cfg_Anamnese"));
    pCamposModulo(dm.CdsCfg_Anamnese);
    dm.CdsCfg_Anamnese->FieldByName(QStringLiteral("Tipo_AnamCFG"))->SetTag(2);
    comForm<TFrmCfg_Anamnese>(100, acIncluir, [&](TFrmCfg_Anamnese& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Anamnese da Audiometria - Incluindo novo registro"));
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Audiometria Ocupacional"));
        log.answer(mbNo);
        EXPECT_FALSE(inclui<TFrmCfg_AnamGrupos>(f.BtnIncluirGrupo, QStringLiteral("Otológicas")));
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
        EXPECT_FALSE(f.Gravado());
        EXPECT_EQ(linhas(QStringLiteral("Cfg_Anamnese")), antes);

        log.answer(mbYes);
        EXPECT_TRUE(inclui<TFrmCfg_AnamGrupos>(f.BtnIncluirGrupo, QStringLiteral("Otológicas")));
        EXPECT_TRUE(f.Gravado());
        EXPECT_EQ(f.CdsCfg_AnamGrupos->RecordCount(), 1);
        f.BtnOk->click();
    }, log);
    const QString id = valorSql(QStringLiteral("SELECT ID_AnamCFG FROM Cfg_Anamnese WHERE Descricao = 'Audiometria Ocupacional'"
                                               " AND Tipo_AnamCFG = 2 AND Status = 0"))
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(posicoes(QStringLiteral("Cfg_AnamGrupos"), QStringLiteral("ID_PergGrupo"), QStringLiteral("ID_AnamCFG = ") + id),
              QStringLiteral("932:1"));
}

TEST_F(CadastrosServidor, NewQuestionStartsForBothSexesNotChronicNoAlertNotRequiredAndItsTextIsUnique)
{
    comForm<TFrmCadPerg_Anamnese>(103, 0, [&](TFrmCadPerg_Anamnese& f) {
        EXPECT_EQ(f.CmbSexo->currentText(), QStringLiteral("Ambos"));
        for (const char* campo : {"Cronica", "Alerta", "Obrigatorio"})
            EXPECT_EQ(texto(dm.CdsPerg_Anamnese, campo), QStringLiteral("1")) << campo;
        EXPECT_FALSE(f.DBCkbCronica->isChecked());
        f.DBEdDescricao->setText(QStringLiteral("Sente dores de cabeça?"));
        dm.CdsPerg_Anamnese->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Sente dores de cabeça?"));
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Sexo || '/' || Cronica || '/' || Alerta || '/' || Obrigatorio || '/' || Status"
                                      " FROM Perg_Anamnese WHERE Descricao = 'Sente dores de cabeça?'"))
                  .toString(),
              QStringLiteral("2/1/1/1/0"));
    const QString id = valorSql(QStringLiteral("SELECT ID_Pergunta FROM Perg_Anamnese WHERE Descricao = 'Sente dores de cabeça?'"))
                           .toString();
    // The same text in another case and without its accent is refused.
    comForm<TFrmCadPerg_Anamnese>(103, 0, [&](TFrmCadPerg_Anamnese& f) {
        dm.CdsPerg_Anamnese->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("SENTE DORES DE CABECA?"));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
    }, log);
    EXPECT_TRUE(log.texts().contains(QStringLiteral("Descrição já está cadastrado para o código ") + id))
        << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Perg_Anamnese")), 1);
}

TEST_F(CadastrosServidor, NewGroupIsForBothSexes)
{
    comForm<TFrmCadPerg_Grupos>(101, 0, [&](TFrmCadPerg_Grupos& f) {
        EXPECT_EQ(f.CmbSexo->currentText(), QStringLiteral("Ambos"));
        dm.CdsPerg_Grupos->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Ginecológicas"));
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Sexo FROM Perg_Grupos WHERE Descricao = 'Ginecológicas'")).toInt(), 2);
}

TEST_F(CadastrosServidor, DeletingAQuestionnairesGroupDeletesItsQuestionsInTheSameSave)
{
    sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao) VALUES (901, 'Cardíacas'), (902, 'Auditivas')"));
    sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao) VALUES (911, 'Pressão alta?'), (912, 'Zumbido?')"));
    sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (1, 901, 1), (1, 902, 2)"));
    sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) VALUES"
                       " (1, 901, 911, 1), (1, 902, 912, 1)"));
    remote::RemoteProviderConnection provedores(dm.SQLConn, QStringLiteral("TDMCfg_Anamnese"));
    ClientDataSet grupos;
    grupos.SetRemoteServer(&provedores);
    grupos.SetProviderName(QStringLiteral("DspCfg_AnamGrupos"));
    grupos.FetchParams();
    grupos.params()[0].value = 1;
    grupos.Open();
    ASSERT_EQ(grupos.RecordCount(), 2);
    EXPECT_EQ(texto(&grupos, "Descricao"), QStringLiteral("Cardíacas"));
    grupos.Delete();
    EXPECT_EQ(grupos.ApplyUpdates(0), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamItens"), QStringLiteral("ID_PergGrupo = 901")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamItens"), QStringLiteral("ID_PergGrupo = 902")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cfg_AnamGrupos"), QStringLiteral("ID_AnamCFG = 1")), 1);
}

TEST_F(CadastrosServidor, ShippedQuestionnairesAreOneOfEachKind)
{
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_AnamCFG || ':' || Tipo_AnamCFG, ',' ORDER BY ID_AnamCFG)"
                                      " FROM Cfg_Anamnese"))
                  .toString(),
              QStringLiteral("1:0,2:1,3:2"));
}

} // namespace
