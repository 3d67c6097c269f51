// Control measures through the dispatcher against a real server: the two
// kinds of module 12 and 13 on one form and one table, the priority list and
// its periodicity variant, the pages that follow the area and the duplicate
// rule of the first save.

#include "support/RecusaDireito.h"
#include "CadastrosTestSupport.h"

#include "config/UCadMed_Controle.h"
#include "config/UCadMed_ControleCfg.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"
#include "core/UControlesCadastro.h"
#include "platform/ui/DBEdit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

TEST(PrioridadeMedidas, ListAndItsPeriodicityVariant)
{
    const struct {
        bool periodicidade;
        int indice;
        const char* texto;
    } casos[] = {
        {false, 0, "Não Aplicável"}, {false, 1, "Solução Imediata"}, {false, 2, "2 Meses"},
        {false, 12, "12 Meses"},     {false, 13, "Todos os Meses"},  {true, 0, "Não Aplicável"},
        {true, 3, "3 Meses"},        {true, 12, "12 Meses"},         {true, 13, "Diário"},
        {true, 14, "Semanal"},       {true, 15, "Mensal"},           {true, 16, "Quinzenal"},
        {true, 17, "Bimestral"},     {true, 18, "Trimestral"},       {true, 19, "Quadrimestral"},
        {true, 20, "Semestral"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.periodicidade).arg(c.indice).toStdString());
        EXPECT_EQ(fItensPrioridade(c.periodicidade).value(c.indice), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(fItensPrioridade(false).size(), 14);
    EXPECT_EQ(fItensPrioridade(true).size(), 21);
}

class MedidasControle : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        documentacao(1);
    }
    void TearDown() override { dm.CdsMed_Controle->Close(); }

    // The general setting tpDocumentacao as read at login.
    void documentacao(int tipo)
    {
        DataPacket cfg;
        cfg.fields = {FieldDef{"tpDocumentacao", FieldType::SmallInt}};
        cfg.rows = {{tipo}};
        dm.CdsCfgConn->SetData(cfg);
    }
    int medida(int id, const QString& descricao, int tipo, int aplicacao, int prioridade)
    {
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Aplicacao, Prioridade,"
                           " ID_Usu_Cad, Dta_Cad, Hora_Cad) VALUES (%1, '%2', %3, %4, %5, 1, '2026-05-04', '10:20:30')")
                .arg(id)
                .arg(descricao)
                .arg(tipo)
                .arg(aplicacao)
                .arg(prioridade));
        return id;
    }
    void abre(int id) { pAbreCadastro(dm.CdsMed_Controle, 12, id, QStringLiteral("ID_MedControle"), false); }
};

TEST_F(MedidasControle, IncludeOfEachKindTakesItsKindCaptionAndDefaults)
{
    const struct {
        qint16 modulo;
        const char* titulo;
        const char* descricao;
        int tipo;
    } casos[] = {
        {12, "Vemo® q5 - Ações Preventivas e Corretivas - Incluindo novo registro", "Treinamento de brigada", 0},
        {13, "Vemo® q5 - Medidas de Controle Propostas - Incluindo novo registro", "Enclausuramento da fonte", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        comForm<TFrmCadMed_Controle>(c.modulo, acIncluir, [&](TFrmCadMed_Controle& f) {
            ClientDataSet* ds = f.Cadastro();
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(texto(ds, "Tipo_Medida"), QString::number(c.tipo));
            EXPECT_EQ(texto(ds, "Status"), QStringLiteral("0"));
            EXPECT_EQ(texto(ds, "ID_Usu_Cad"), QStringLiteral("1"));
            EXPECT_EQ(f.CmbAplicacao->currentText(), QStringLiteral("SSO - Segurança e Saúde"));
            EXPECT_EQ(f.CmbResponsavel->currentText(), QStringLiteral("Empregador"));
            EXPECT_EQ(f.CmbPrioridade->currentText(), QStringLiteral("3 Meses"));
            for (DBCheckBox* natureza : {f.DBCkbMPC, f.DBCkbMCA, f.DBCkbMOT, f.DBCkbMPI})
                EXPECT_EQ(natureza->checkState(), Qt::Unchecked) << natureza->objectName().toStdString();
            EXPECT_TRUE(f.PgcMetodologia->isTabVisible(0));
            EXPECT_TRUE(f.PgcMetodologia->isTabVisible(1));
            ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(c.descricao));
            f.DBCkbMPC->click();
            Q_EMIT f.CmbResponsavel->activated(1);
            f.BtnOk->click();
            EXPECT_EQ(f.result(), mrOk);
        }, log);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Tipo_Medida || '/' || Responsavel || '/' || Prioridade || '/' || MPC"
                                          " || MCA || MOT || MPI || '/' || Status FROM Med_Controle WHERE Descricao = '%1'")
                               .arg(QString::fromUtf8(c.descricao)))
                      .toString(),
                  QStringLiteral("%1/1/3/0111/0").arg(c.tipo));
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

// A search of the measures opened by an editor (the PPRA's "Ações e Metas")
// on the shared dataset, which no main-window entry has set: its "Incluir"
// answers to the module searched, for a user given that module whole in the
// rights editor; the dataset is left as it was found.
TEST_F(MedidasControle, AnIncludeFromAnEditorsSearchAnswersToTheModuleSearched)
{
    constexpr int kTecnico = 8201;
    entraComoUsuario(kTecnico, QStringLiteral("Técnico Medidas"), 2, QStringLiteral("tecnico82"),
                     QStringLiteral("t3cnico82"), [this] {
                         direitosDoEditor(kTecnico, [](config::TModeloAcesso& m) {
                             marcaMenu(m, 1);
                             completo(m, 1, 12);
                             completo(m, 1, 13);
                         });
                     });
    ASSERT_EQ(dm.CdsMed_Controle->Tag(), 0);
    for (const qint16 modulo : {qint16(12), qint16(13)}) {
        SCOPED_TRACE(modulo);
        bool formulario = false;
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                p->BtnIncluir->click();
                return int(mrCancel);
            }
            if (auto* f = dynamic_cast<TFrmCadMed_Controle*>(d)) {
                formulario = true;
                EXPECT_EQ(f->Cadastro()->Tag(), modulo);
                f->reject();
            }
            return int(mrCancel);
        });
        log.answer(mbYes);
        fPesquisar(modulo, dm.CdsMed_Controle, FiltroPesquisa{QStringLiteral("Ativos")}, QStringLiteral("Descrição"),
                   QStringLiteral("Ações e Metas"), 1, 1, 1);
        EXPECT_TRUE(formulario);
        EXPECT_FALSE(log.texts().contains(vemo::test::fInicioRecusaDireito())) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(dm.CdsMed_Controle->Tag(), 0);
    }
}

TEST_F(MedidasControle, EditOfEachKindKeepsItsKindAndAreaChoosesThePages)
{
    const struct {
        qint16 modulo;
        int id;
        const char* titulo;
    } casos[] = {
        {12, medida(801, QStringLiteral("Sinalização de segurança"), 0, 0, 5),
         "Vemo® q5 - Ações Preventivas e Corretivas"},
        {13, medida(802, QStringLiteral("Exaustão localizada"), 1, 0, 5), "Vemo® q5 - Medidas de Controle Propostas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        abre(c.id);
        comForm<TFrmCadMed_Controle>(c.modulo, acEditar, [&](TFrmCadMed_Controle& f) {
            ClientDataSet* ds = f.Cadastro();
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_TRUE(f.Gravado());
            EXPECT_EQ(f.EdDta_Cad->text(), QStringLiteral("04/05/2026 10:20:30"));
            EXPECT_EQ(f.CmbPrioridade->currentText(), QStringLiteral("5 Meses"));
            EXPECT_EQ(ds->State(), DataSetState::Browse) << "the combos set by the show change nothing";
            // Area: the pages it shows.
            const struct {
                int area;
                bool st;
                bool so;
            } areas[] = {{1, true, false}, {2, false, true}, {0, true, true}, {1, true, false}};
            for (const auto& a : areas) {
                Q_EMIT f.CmbAplicacao->activated(a.area);
                EXPECT_EQ(texto(ds, "Aplicacao"), QString::number(a.area));
                EXPECT_EQ(f.PgcMetodologia->isTabVisible(f.PgcMetodologia->indexOf(f.TsST)), a.st) << a.area;
                EXPECT_EQ(f.PgcMetodologia->isTabVisible(f.PgcMetodologia->indexOf(f.TsSO)), a.so) << a.area;
            }
            ds->FieldByName(QStringLiteral("Metodologia_ST"))->SetAsString(QStringLiteral("Conforme NR"));
            f.BtnOk->click();
            EXPECT_EQ(f.result(), mrOk);
        }, log);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Tipo_Medida || '/' || Aplicacao || '/' || Metodologia_ST"
                                          " FROM Med_Controle WHERE ID_MedControle = %1")
                               .arg(c.id))
                      .toString(),
                  QStringLiteral("%1/1/Conforme NR").arg(c.modulo == 12 ? 0 : 1));
        dm.CdsMed_Controle->Close();
    }

    // Reopened on a safety-only measure, only the safety page shows.
    abre(801);
    comForm<TFrmCadMed_Controle>(12, acEditar, [&](TFrmCadMed_Controle& f) {
        EXPECT_TRUE(f.PgcMetodologia->isTabVisible(f.PgcMetodologia->indexOf(f.TsST)));
        EXPECT_FALSE(f.PgcMetodologia->isTabVisible(f.PgcMetodologia->indexOf(f.TsSO)));
        EXPECT_EQ(f.DBMemoMetodologia_ST->toPlainText(), QStringLiteral("Conforme NR"));
    }, log);
}

TEST_F(MedidasControle, DocumentationKindZeroShowsThePeriodicityList)
{
    medida(811, QStringLiteral("Limpeza diária"), 1, 0, 13);
    medida(812, QStringLiteral("Inspeção semestral"), 1, 0, 20);
    const struct {
        int documentacao;
        int id;
        const char* prioridade;
        int itens;
    } casos[] = {
        {0, 811, "Diário", 21},
        {1, 811, "Todos os Meses", 14},
        {0, 812, "Semestral", 21},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.documentacao).arg(c.id).toStdString());
        documentacao(c.documentacao);
        abre(c.id);
        comForm<TFrmCadMed_Controle>(13, acEditar, [&](TFrmCadMed_Controle& f) {
            EXPECT_EQ(f.CmbPrioridade->count(), c.itens);
            EXPECT_EQ(f.CmbPrioridade->currentText(), QString::fromUtf8(c.prioridade));
            EXPECT_EQ(f.Cadastro()->State(), DataSetState::Browse);
        }, log);
        dm.CdsMed_Controle->Close();
    }

    // The user's choice stores the index of the variant.
    documentacao(0);
    abre(811);
    comForm<TFrmCadMed_Controle>(13, acEditar, [&](TFrmCadMed_Controle& f) {
        Q_EMIT f.CmbPrioridade->activated(16);
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk);
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Prioridade FROM Med_Controle WHERE ID_MedControle = 811")).toInt(), 16);
}

TEST_F(MedidasControle, RepeatedNameIsRefusedBeforeAKeyIsTakenWhateverTheKind)
{
    medida(821, QStringLiteral("Protetor auricular"), 0, 0, 3);
    const QString contador =
        QStringLiteral("SELECT coalesce(max(ID_Campo), 0) FROM Nro_Seq WHERE Campo = 'ID_MedControle'");
    const QVariant antes = valorSql(contador);
    comForm<TFrmCadMed_Controle>(13, acIncluir, [&](TFrmCadMed_Controle& f) {
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("PROTETOR AURICULAR "));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible()) << "the form stays open with the input";
    }, log);
    EXPECT_EQ(log.texts().value(0), QStringLiteral("Descrição já está cadastrado para o código 821"));
    EXPECT_EQ(valorSql(contador), antes) << "no key was taken";
    EXPECT_EQ(linhas(QStringLiteral("Med_Controle"), QStringLiteral("Descricao ILIKE 'protetor auricular%'")), 1)
        << "cancelling left no row behind";

    // Two workstations saving the same name: the database refuses the second.
    OutraEstacao outra(QStringLiteral("TDMCadastros"));
    EXPECT_EQ(outra.grava(QStringLiteral("DspMed_Controle"),
                          {{QStringLiteral("ID_MedControle"), 822},
                           {QStringLiteral("Descricao"), QStringLiteral("protetor auricular")},
                           {QStringLiteral("Tipo_Medida"), 1}}),
              1);
}

// --- The measure of a risk map -------------------------------------------------------------------

class MedidaMapa : public CadastrosServidor {
protected:
    ClientDataSet linhasMapa;

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        DataPacket p;
        p.fields = {FieldDef{"ID_MedControle", FieldType::SmallInt}, FieldDef{"Dsc_MedControle", FieldType::String, 100}};
        for (const char* sufixo : {"_ST", "_SO"}) {
            p.fields << FieldDef{QStringLiteral("Prioridade%1").arg(QLatin1String(sufixo)), FieldType::SmallInt}
                     << FieldDef{QStringLiteral("Metodologia%1").arg(QLatin1String(sufixo)), FieldType::Memo}
                     << FieldDef{QStringLiteral("Dta_Execucao%1").arg(QLatin1String(sufixo)), FieldType::Date}
                     << FieldDef{QStringLiteral("Situacao%1").arg(QLatin1String(sufixo)), FieldType::SmallInt};
        }
        p.fields << FieldDef{"ID_Usu_Cad", FieldType::Integer} << FieldDef{"Dta_Cad", FieldType::Date}
                 << FieldDef{"Hora_Cad", FieldType::Time};
        //         id   name                ST: prior. text  date    sit. SO: prior. text     date sit.
        p.rows = {{831, QStringLiteral("Ventilação geral diluidora"), 13, QStringLiteral("Texto do mapa"), QVariant(), 0, 2,
                   QVariant(), QVariant(), 1, 1, QDate(2026, 2, 3), QTime(8, 9, 10)}};
        linhasMapa.SetData(p);
        sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Metodologia_ST)"
                           " VALUES (831, 'Ventilação geral diluidora', 1, 'Texto padrão de segurança')"
                           " ON CONFLICT (ID_MedControle) DO NOTHING"));
    }

    // Shows the dialog for an aspect; fn sees it while it is shown.
    int mostra(int aspecto, int documentacao, bool execucao, bool editavel,
               const std::function<void(TFrmCadMed_ControleCfg&)>& fn)
    {
        TFrmCadMed_ControleCfg dlg;
        dlg.DsMedida->SetDataSet(&linhasMapa);
        dlg.DsMedida->SetAutoEdit(editavel);
        SetTag(dlg.LbID_Mestre, execucao ? 1 : 0);
        SetTag(dlg.LbPrioridade, documentacao);
        SetTag(dlg.LbMedControle, aspecto);
        ModalScope modal([&](QDialog*) {
            fn(dlg);
            if (dlg.isVisible()) {
                log.answer(mbYes);
                dlg.Painel.BtnCancelar->click();
            }
            return dlg.result();
        });
        return ShowModal(&dlg);
    }
};

TEST_F(MedidaMapa, AspectChoosesCaptionFieldsAndPriorityList)
{
    const struct {
        int aspecto;
        int documentacao;
        bool execucao;
        const char* titulo;
        const char* rotulo;
        const char* prioridade;
        const char* metodologia;
    } casos[] = {
        {0, 0, true, "Vemo® q5 - Ação Preventiva e Corretivas - Segurança", "Medida de Controle - Segurança", "Diário",
         "Texto do mapa"},
        {0, 1, false, "Vemo® q5 - Ação Preventiva e Corretivas - Segurança", "Medida de Controle - Segurança",
         "Todos os Meses", "Texto do mapa"},
        {1, 0, true, "Vemo® q5 - Ações de Saúde", "Ação de Saúde", "2 Meses", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("aspect %1 kind %2").arg(c.aspecto).arg(c.documentacao).toStdString());
        mostra(c.aspecto, c.documentacao, c.execucao, true, [&](TFrmCadMed_ControleCfg& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(d.LbMedControle->text(), QString::fromUtf8(c.rotulo));
            EXPECT_EQ(d.DBEdDsc_MedControle->text(), QStringLiteral("Ventilação geral diluidora"));
            EXPECT_EQ(d.CmbPrioridade->currentText(), QString::fromUtf8(c.prioridade));
            EXPECT_EQ(d.DBMemoMetodologia->toPlainText(), QString::fromUtf8(c.metodologia));
            EXPECT_EQ(d.DtpDta_Execucao->isVisibleTo(&d), c.execucao);
            EXPECT_EQ(d.DBRgpSituacao->isVisibleTo(&d), c.execucao);
            EXPECT_EQ(d.Painel.EdDta_Cad->text(), QStringLiteral("03/02/2026 08:09:10"));
            EXPECT_EQ(linhasMapa.State(), DataSetState::Browse);
        });
        if (c.execucao && c.aspecto == 1) {
            // The health aspect writes the health fields only.
            mostra(1, 1, true, true, [&](TFrmCadMed_ControleCfg& d) {
                Q_EMIT d.CmbPrioridade->activated(4);
                d.DBRgpSituacao->findChildren<QAbstractButton*>().value(1)->click();
                EXPECT_EQ(texto(&linhasMapa, "Prioridade_SO"), QStringLiteral("4"));
                EXPECT_EQ(texto(&linhasMapa, "Situacao_SO"), QStringLiteral("1"));
                EXPECT_EQ(texto(&linhasMapa, "Prioridade_ST"), QStringLiteral("13"));
                log.answer(mbYes);
                d.Painel.BtnCancelar->click();
            });
            EXPECT_EQ(texto(&linhasMapa, "Prioridade_SO"), QStringLiteral("2")) << "Cancelar discards the change";
        }
    }
}

TEST_F(MedidaMapa, CopyTakesTheCatalogueTextUnlessItIsEmptyAndClearEmptiesIt)
{
    mostra(0, 1, false, true, [&](TFrmCadMed_ControleCfg& d) {
        d.LbCopiarClick();
        EXPECT_EQ(d.DBMemoMetodologia->toPlainText(), QStringLiteral("Texto padrão de segurança"));
        d.LbLimparClick();
        EXPECT_TRUE(linhasMapa.FieldByName(QStringLiteral("Metodologia_ST"))->IsNull());
        linhasMapa.Cancel();
    });
    mostra(1, 1, false, true, [&](TFrmCadMed_ControleCfg& d) {
        d.LbCopiarClick(); // the catalogue has no health text
        EXPECT_EQ(linhasMapa.State(), DataSetState::Browse) << "nothing changes";
        EXPECT_TRUE(linhasMapa.FieldByName(QStringLiteral("Metodologia_SO"))->IsNull());
    });
}

TEST_F(MedidaMapa, MapThatMayNotChangeShowsAllReadOnlyAndConfirmsWithoutApplying)
{
    const int resultado = mostra(0, 1, true, false, [&](TFrmCadMed_ControleCfg& d) {
        EXPECT_FALSE(d.CmbPrioridade->isEnabled());
        EXPECT_FALSE(d.DtpDta_Execucao->isEnabled());
        EXPECT_FALSE(d.DBRgpSituacao->isEnabled());
        EXPECT_FALSE(d.LbCopiar->isEnabled());
        EXPECT_FALSE(d.LbLimpar->isEnabled());
        EXPECT_TRUE(d.DBMemoMetodologia->isReadOnly());
        d.Painel.BtnOk->click();
    });
    EXPECT_EQ(resultado, mrOk);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
}

} // namespace
