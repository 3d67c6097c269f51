// An occupation's risk factors and an admission's stability periods, from the
// main window as a user goes: the client record, its employees' list, the
// employee record's "Registros de Admissões" tab, the admission, its
// occupation: two risk factors from the risk picker, one made quantitative
// with level, unit and technique, a registered PPE answered in its check list
// and a collective protection (the expired one not offered); then in the
// admission a CIPA period ("Efetivo", with its end), the dismissal inside it
// authorised with another user's login (the logged user's own refused), and
// the authorisation cancelled; that period then stays when deleted, and
// another goes only with another user's release.

#include "PercursoAdmissaoSupport.h"
#include "../riskmaps/SeletorRiscosSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFunc_Admissoes.h"
#include "employees/UCadFunc_Estabilidade.h"
#include "employees/UCadFunc_LotaRiscos.h"
#include "employees/UCadFunc_Lotacoes.h"
#include "employees/UCadFuncionarios.h"

#include "core/UUtilitarios.h"
#include "core/rules/UEstabilidade.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/TagHint.h"
#include "riskmaps/MapasRiscos.h"
#include "riskmaps/UCadIncluirRiscos.h"
#include "riskmaps/UCheckListEPI.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 964001;
constexpr int kLiberador = 964002;
constexpr int kCliente = 964100;
constexpr int kContrato = 964101;
constexpr int kFuncionario = 964102;
constexpr int kAmbiente = 964111;
constexpr int kCargo = 964112;
constexpr int kAdmissao = 964120;
constexpr int kOcupacao = 964121;
constexpr int kRisco = 9641;
constexpr int kRuido = 9642;
constexpr int kCalor = 9643;
constexpr int kUnidade = 9644;
constexpr int kTecnica = 9645;
constexpr int kEPI = 964201;
constexpr int kEPCValido = 9646;
constexpr int kEPCVencido = 9647;
const QString kSenha = QStringLiteral("Ch3fe");
const QString kSenhaLiberador = QStringLiteral("L1bera");

class PercursoRiscosEstabilidade : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
        riskmaps::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        fCriaSupervisor(kLiberador, QStringLiteral("Marcos Liberador"), QStringLiteral("marcos"), kSenhaLiberador);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Cerâmica Vale Ltda', 'Vale', 1, '11222333000181', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Fornos', 'AMB-F', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES (%1, %2,"
                           " 'Forneiro', 'CG-F')")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Rita Forneira', 0, '39053344705', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, CPF, Cliente, Status, Vinculo) VALUES (%1, %2, 1, 'Rita Forneira',"
                           " '39053344705', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        // Her admission with one occupation, without risk factors yet.
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula,"
                           " Status, ID_Usu_Cad) VALUES (%1, %2, %3, '%4', 'M-77', 0, %5)")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(admissao().toString(Qt::ISODate))
                .arg(kChefe));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_Inicio, S2240, ID_Usu_Cad) VALUES (%1, %2, 0, %3, %4, '%5', 1, %6)")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(admissao().toString(Qt::ISODate))
                .arg(kChefe));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = %1 WHERE ID_Admissao = %2").arg(kOcupacao).arg(kAdmissao));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1, ID_Ocupacao = %2 WHERE ID_Funcionario = %3")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kFuncionario));
        // The catalogues: a risk group with two agents, a unit, a technique,
        // a PPE and two collective protections the client registered (one
        // expired).
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, codFatRis, Tipo_Risco, Cor) VALUES (%1,"
                           " 'Físico de percurso', 'F96', 1, 'clGreen')")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, %3,"
                           " 'Ruído de percurso', 'R96'), (%2, %3, 'Calor de percurso', 'C96')")
                .arg(kRuido)
                .arg(kCalor)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Uni_Medida (ID_UniMedida, Descricao, unMed, Status) VALUES (%1,"
                           " 'Decibel de percurso', 1, 0)")
                .arg(kUnidade));
        sql(QStringLiteral("INSERT INTO Tec_Utilizadas (ID_TecUtilizada, Descricao, Status) VALUES (%1,"
                           " 'Dosimetria de percurso', 0)")
                .arg(kTecnica));
        sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (%1, '96420',"
                           " 'Protetor auricular de percurso')")
                .arg(kEPI));
        sql(QStringLiteral("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (%1, 'Enclausuramento de percurso'),"
                           " (%2, 'Barreira vencida de percurso')")
                .arg(kEPCValido)
                .arg(kEPCVencido));
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        sql(QStringLiteral("INSERT INTO Cli_InfoEP (ID_InfoEP, ID_Cliente, tpEP, ID_EP, Dta_Validade, Status) VALUES"
                           " (9640001, %1, 1, %2, DATE '%5' + 365, 0), (9640002, %1, 2, %3, NULL, 0),"
                           " (9640003, %1, 2, %4, DATE '%5' - 10, 0)")
                .arg(kCliente)
                .arg(kEPI)
                .arg(kEPCValido)
                .arg(kEPCVencido)
                .arg(hoje));
    }

    static QDate admissao() { return QDate::currentDate().addYears(-2); }

    static void clicaLink(QLabel* l) { Q_EMIT l->linkActivated(QStringLiteral("#")); }

    static void escreve(DBEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // An item of a combo chosen by the user.
    static void escolheItem(QComboBox* c, int i)
    {
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }

    // The picker answered as the user does: each agent's group chosen, the
    // agent found by its name, "Adicionar »"; confirmed.
    static int escolheAgentes(TFrmCadIncluirRiscos* picker, const QStringList& agentes, const char* pasta)
    {
        EXPECT_TRUE(Hint(picker->LbRiscos).contains(QStringLiteral("na Ocupação")));
        pEscolheAgentes(picker, QStringLiteral("Físico de percurso"), agentes);
        captura(picker, pasta, "02-seletor-riscos");
        static_cast<QDialog*>(picker)->done(mrOk);
        return picker->result();
    }

    // The ids the search dialog offers, all chosen.
    static int escolheTodos(QDialog* d, QList<int>& oferecidos, const char* chave)
    {
        auto* p = dynamic_cast<TFrmPesquisa*>(d);
        if (!p)
            return int(mrCancel);
        p->EdTextoPesquisa->setText(QStringLiteral("de percurso"));
        p->BtnPesquisa->click();
        ClientDataSet* ds = p->DsPesquisa->DataSet();
        if (!ds->Active())
            return int(mrCancel);
        for (ds->First(); !ds->Eof(); ds->Next())
            oferecidos << fInteiroCampo(ds, chave);
        p->BtnOk->click();
        return p->result();
    }

    QString valor(const QString& texto) { return valorSql(texto).toString(); }
};

TEST_F(PercursoRiscosEstabilidade, AnOccupationsRiskFactorsAndAnAdmissionsStabilityPeriod)
{
    const char* pasta = "49";
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Cerâmica Vale"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The admission record, opened from the employee record.
    std::function<void(TFrmCadFunc_Admissoes&)> naAdmissao;
    const auto abreAdmissao = [&] {
        ASSERT_TRUE(fPercorreAdmissao(*frm, QStringLiteral("Rita"), false, naAdmissao))
            << log.texts().join(u'|').toStdString();
    };

    // --- The occupation's risk factors ---
    QList<int> epcOferecidos;
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        ModalScope ocupacao([&](QDialog* d) {
            auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d);
            if (!o)
                return int(mrCancel);
            o->PgcOcupacao->setCurrentWidget(o->TabShtRiscos);
            EXPECT_FALSE(o->BtnEdRisco->isEnabled()) << "no risk yet";
            {
                ModalScope seletor([&](QDialog* s) {
                    auto* picker = dynamic_cast<TFrmCadIncluirRiscos*>(s);
                    return picker ? escolheAgentes(picker, {QStringLiteral("Ruído de percurso"),
                                                            QStringLiteral("Calor de percurso")},
                                                   pasta)
                                  : int(mrCancel);
                });
                o->BtnInRisco->click();
            }
            EXPECT_EQ(o->CdsFunc_LotaRiscos->RecordCount(), 2) << log.texts().join(u'|').toStdString();
            {
                // The same agent again is not added twice.
                ModalScope seletor([&](QDialog* s) {
                    auto* picker = dynamic_cast<TFrmCadIncluirRiscos*>(s);
                    return picker ? escolheAgentes(picker, {QStringLiteral("Ruído de percurso")}, pasta) : int(mrCancel);
                });
                o->BtnInRisco->click();
            }
            EXPECT_EQ(o->CdsFunc_LotaRiscos->RecordCount(), 2);
            // The list shows the group's kind by its name, not its number.
            const int tipo = o->GridRiscos->ColumnOf(QStringLiteral("Tipo_Risco"));
            EXPECT_GE(tipo, 0);
            EXPECT_EQ(o->GridRiscos->model()->headerData(tipo, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
            EXPECT_EQ(o->GridRiscos->model()->index(0, qMax(tipo, 0)).data().toString(), QStringLiteral("Físico"));
            captura(o, pasta, "03-ocupacao-riscos");
            if (!o->CdsFunc_LotaRiscos->Locate(QStringLiteral("ID_Agente"), kRuido)) {
                ADD_FAILURE() << "the noise risk factor";
                return int(mrCancel);
            }
            ModalScope risco([&](QDialog* r) {
                auto* f = dynamic_cast<TFrmCadFunc_LotaRiscos*>(r);
                if (!f)
                    return int(mrCancel);
                EXPECT_EQ(f->Caption(), QStringLiteral("Vemo® q5 - Ocupação - Fatores de Riscos"));
                EXPECT_EQ(f->DBEdDsc_Agente->text(), QStringLiteral("Ruído de percurso"));
                EXPECT_EQ(f->DtpDta_Inicio->date(), admissao()) << "the occupation's start";
                // A new row is quantitative: level, unit and technique required.
                EXPECT_EQ(f->Combo("tpAval")->currentIndex(), 0);
                EXPECT_TRUE(f->LbObrigUnidade->isVisibleTo(f));
                EXPECT_FALSE(f->BtnInEPI->isEnabled()) << "PPE not used yet";
                // Qualitative hides the marks at once; quantitative again shows them.
                escolheItem(f->Combo("tpAval"), 1);
                EXPECT_FALSE(f->LbObrigNivel->isVisibleTo(f));
                EXPECT_EQ(fInteiroCampo(f->Linha(), "tpAval"), 2) << "index + 1";
                escolheItem(f->Combo("tpAval"), 0);
                EXPECT_TRUE(f->LbObrigNivel->isVisibleTo(f));
                escreve(f->DBEdNivel_Obtido1, QStringLiteral("88,5"));
                {
                    ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Decibel de percurso")); });
                    clicaLink(f->LbCadUniMedida);
                }
                {
                    ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Dosimetria de percurso")); });
                    clicaLink(f->LbCadTec_Utilizadas);
                }
                EXPECT_EQ(f->DBLkpCmbUni_Medida->currentText(), QStringLiteral("01 - Decibel de percurso"));
                escolheItem(f->Combo("Insalubre"), 1); // "Sim"
                EXPECT_TRUE(f->Combo("InsalubrePct")->isEnabled());
                escolheItem(f->Combo("InsalubrePct"), 4); // "10% (grau médio)"
                EXPECT_EQ(fInteiroCampo(f->Linha(), "InsalubrePct"), 5);
                escolheItem(f->Combo("utilizEPI"), 2); // "Utilizado"
                EXPECT_TRUE(f->BtnInEPI->isEnabled());
                // The PPE: saved first, then the client's registered one with its check list.
                {
                    ModalScope dialogos([&](QDialog* b) {
                        if (auto* k = dynamic_cast<TFrmCheckListEPI*>(b)) {
                            EXPECT_EQ(k->Caption(), QStringLiteral("Vemo® q5 - Fatores de Riscos - EPI"));
                            for (const char* c : {"medProtecao", "condFuncto", "usoInint"})
                                k->Botoes(QString::fromLatin1(c)).at(0)->click(); // "Sim"
                            captura(k, pasta, "05-checklist-epi");
                            k->BtnOk->click();
                            return k->result();
                        }
                        return fEscolhePesquisa(b, QStringLiteral("96420"));
                    });
                    log.clear();
                    log.answer(mbYes); // "Deseja salvar (Gravar) as informações e prosseguir?"
                    f->BtnInEPI->click();
                    EXPECT_EQ(f->CdsFunc_LotaRiscosEPI->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                    f->BtnEdEPI->click();
                }
                // The collective protection: only the valid one is offered.
                f->PgcProtecao->setCurrentWidget(f->TabShtEPC);
                EXPECT_FALSE(f->BtnInEPC->isEnabled());
                escolheItem(f->Combo("utilizEPC"), 2);
                EXPECT_TRUE(f->BtnInEPC->isEnabled());
                {
                    ModalScope busca([&](QDialog* b) { return escolheTodos(b, epcOferecidos, "ID_EPC"); });
                    log.answer(mbYes);
                    f->BtnInEPC->click();
                }
                EXPECT_EQ(f->CdsFunc_LotaRiscosEPC->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                EXPECT_TRUE(f->RgpeficEpc->isEnabled());
                captura(f, pasta, "06-fator-de-risco");
                log.clear();
                f->Painel.BtnOk->click();
                EXPECT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
                return f->result();
            });
            o->BtnEdRisco->click();
            captura(o, pasta, "07-ocupacao-riscos-editados");
            o->BtnOk->click();
            return o->result();
        });
        a.BtnEdOcupacao->click();
        a.BtnOk->click();
    };
    abreAdmissao();
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Agente, Dta_Inicio, Orig_Registro), ';'"
                                   " ORDER BY ID_Agente) FROM Func_LotaRiscos WHERE ID_Ocupacao = %1")
                        .arg(kOcupacao)),
              QStringLiteral("%1|%3|3;%2|%3|3").arg(kRuido).arg(kCalor).arg(admissao().toString(Qt::ISODate)));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', tpAval, Nivel_Obtido1, ID_UniMedida, ID_TecUtilizada,"
                                   " Insalubre, InsalubrePct, utilizEPI, utilizEPC) FROM Func_LotaRiscos"
                                   " WHERE ID_Ocupacao = %1 AND ID_Agente = %2")
                        .arg(kOcupacao)
                        .arg(kRuido)),
              QStringLiteral("1|88.5|%1|%2|1|5|2|2").arg(kUnidade).arg(kTecnica));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', E.ID_EPI, E.Nro_CA, E.Eficaz, E.medProtecao, E.usoInint,"
                                   " E.higienizacao) FROM Func_LotaRiscosEPI E JOIN Func_LotaRiscos R"
                                   " ON R.ID_OcupRisco = E.ID_OcupRisco WHERE R.ID_Ocupacao = %1")
                        .arg(kOcupacao)),
              QStringLiteral("%1|96420|0|1|1|2").arg(kEPI));
    EXPECT_EQ(epcOferecidos, QList<int>{kEPCValido}) << "the expired one is not offered";
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(E.ID_EPC::text, ',') FROM Func_LotaRiscosEPC E"
                                   " JOIN Func_LotaRiscos R ON R.ID_OcupRisco = E.ID_OcupRisco WHERE R.ID_Ocupacao = %1")
                        .arg(kOcupacao)),
              QString::number(kEPCValido));

    // --- A CIPA period in the admission ---
    const QDate fimCIPA = QDate::currentDate().addYears(1);
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        a.PgcAdmissao->setCurrentWidget(a.TabShtEstabilidade);
        ModalScope periodo([&](QDialog* d) {
            auto* e = dynamic_cast<TFrmCadFunc_Estabilidade*>(d);
            if (!e)
                return int(mrCancel);
            EXPECT_TRUE(e->Caption().endsWith(QStringLiteral(" - Incluindo novo registro")));
            EXPECT_EQ(e->DBLkpCmbTipo->currentText(), QStringLiteral("Estabilidade Provisória"));
            EXPECT_FALSE(e->BtnAutorizar->isEnabled()) << "a new period";
            EXPECT_FALSE(e->LbObrigFinal->isVisibleTo(e));
            escolhe(e->DBLkpCmbTipo, QStringLiteral("Membro da CIPA"));
            EXPECT_TRUE(e->LbObrigFinal->isVisibleTo(e)) << "the CIPA type needs its end";
            EXPECT_TRUE(e->RdgMembroCIPA->isEnabled());
            digitaData(e->DtpDta_Inicio, QDate::currentDate().addMonths(-1));
            digitaData(e->DtpDta_Final, fimCIPA);
            // Without the membership it is refused.
            log.clear();
            e->BtnOk->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do membro da CIPA.")});
            e->RdgMembroCIPA->findChildren<QRadioButton*>().at(2)->click(); // "Efetivo"
            captura(e, pasta, "08-estabilidade-nova");
            log.clear();
            e->BtnOk->click();
            EXPECT_EQ(e->result(), mrOk) << log.texts().join(u'|').toStdString();
            return e->result();
        });
        a.BtnInEstabilidade->click();
        EXPECT_EQ(a.CdsFunc_Estabilidade->RecordCount(), 1);
        captura(&a, pasta, "09-admissao-estabilidade");
        a.BtnOk->click();
    };
    abreAdmissao();
    const int periodo = valorSql(QStringLiteral("SELECT ID_Estabilidade FROM Func_Estabilidade WHERE ID_Admissao = %1")
                                     .arg(kAdmissao))
                            .toInt();
    ASSERT_GT(periodo, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', ID_TipoEstabilidade, Dsc_TipoEstabilidade, MembroCIPA, Dta_Final,"
                                   " Status, AutDemissional, ID_Usu_Cad) FROM Func_Estabilidade WHERE ID_Estabilidade = %1")
                        .arg(periodo)),
              QStringLiteral("2|Membro da CIPA|2|%1|0|1|%2").arg(fimCIPA.toString(Qt::ISODate)).arg(kChefe));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Estabilidade, ID_EstabCIPA, Dta_EstabCIPA, MembroCIPA)"
                                   " FROM Cli_Funcionarios WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                        .arg(kCliente)
                        .arg(kFuncionario)),
              QStringLiteral("0|%1|%2|2").arg(periodo).arg(fimCIPA.toString(Qt::ISODate)));

    // --- The dismissal authorised by another user ---
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        a.PgcAdmissao->setCurrentWidget(a.TabShtEstabilidade);
        ModalScope periodoAberto([&](QDialog* d) {
            auto* e = dynamic_cast<TFrmCadFunc_Estabilidade*>(d);
            if (!e)
                return int(mrCancel);
            EXPECT_EQ(e->EdUsuario->text(), QStringLiteral("sonia"));
            EXPECT_EQ(e->BtnAutorizar->text(), QStringLiteral("Autorizar Demissional"));
            EXPECT_TRUE(e->BtnAutorizar->isEnabled());
            {
                ModalScope confirma(libera(QStringLiteral("sonia"), kSenha));
                log.clear();
                e->BtnAutorizar->click();
            }
            EXPECT_EQ(log.texts(), QStringList{kMsgLiberacaoOutroUsuario});
            EXPECT_EQ(e->BtnAutorizar->text(), QStringLiteral("Autorizar Demissional")) << "nothing changed";
            {
                ModalScope confirma(libera(QStringLiteral("marcos"), kSenhaLiberador));
                e->BtnAutorizar->click();
            }
            EXPECT_EQ(e->EdUsuario_Aut->text(), QStringLiteral("marcos"));
            EXPECT_FALSE(e->EdDta_AutDem->text().isEmpty());
            EXPECT_EQ(e->BtnAutorizar->text(), QStringLiteral("Cancelar Autorização"));
            EXPECT_FALSE(e->BtnAutorizar->isEnabled()) << "for the rest of the show";
            e->DBMemoObsAutDem->setFocus();
            QTest::keyClicks(e->DBMemoObsAutDem, QStringLiteral("Encerramento do setor."));
            captura(e, pasta, "10-estabilidade-autorizada");
            log.clear();
            e->BtnOk->click();
            EXPECT_EQ(e->result(), mrOk) << log.texts().join(u'|').toStdString();
            return e->result();
        });
        a.BtnEdEstabilidade->click();
        a.BtnOk->click();
    };
    abreAdmissao();
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', AutDemissional, ID_Usu_Aut, Dta_AutDem IS NOT NULL, ObsAutDem)"
                                   " FROM Func_Estabilidade WHERE ID_Estabilidade = %1")
                        .arg(periodo)),
              QStringLiteral("0|%1|t|Encerramento do setor.").arg(kLiberador));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Estabilidade, ID_EstabCIPA) FROM Cli_Funcionarios"
                                   " WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                        .arg(kCliente)
                        .arg(kFuncionario)),
              QStringLiteral("0")) << "still in stability, its dismissal authorised";

    // --- The authorisation cancelled ---
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        a.PgcAdmissao->setCurrentWidget(a.TabShtEstabilidade);
        ModalScope periodoAberto([&](QDialog* d) {
            auto* e = dynamic_cast<TFrmCadFunc_Estabilidade*>(d);
            if (!e)
                return int(mrCancel);
            EXPECT_EQ(e->EdUsuario_Aut->text(), QStringLiteral("marcos"));
            EXPECT_EQ(e->BtnAutorizar->text(), QStringLiteral("Cancelar Autorização"));
            {
                ModalScope confirma(libera(QStringLiteral("marcos"), kSenhaLiberador));
                e->BtnAutorizar->click();
            }
            EXPECT_EQ(e->BtnAutorizar->text(), QStringLiteral("Autorizar Demissional"));
            EXPECT_TRUE(e->EdUsuario_Aut->text().isEmpty());
            captura(e, pasta, "11-autorizacao-cancelada");
            log.clear();
            e->BtnOk->click();
            EXPECT_EQ(e->result(), mrOk) << log.texts().join(u'|').toStdString();
            return e->result();
        });
        a.BtnEdEstabilidade->click();
        a.BtnOk->click();
    };
    abreAdmissao();
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', AutDemissional, ID_Usu_Aut, Dta_AutDem IS NULL)"
                                   " FROM Func_Estabilidade WHERE ID_Estabilidade = %1")
                        .arg(periodo)),
              QStringLiteral("1|%1|t").arg(kLiberador))
        << "the user who authorised stays recorded";
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Estabilidade, ID_EstabCIPA) FROM Cli_Funcionarios"
                                   " WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                        .arg(kCliente)
                        .arg(kFuncionario)),
              QStringLiteral("0|%1").arg(periodo));

    // --- Deleting periods ---
    // The CIPA period keeps the user who authorised its dismissal: it stays.
    // Another, never authorised, goes only with another user's release.
    constexpr int kOutroPeriodo = 964130;
    sql(QStringLiteral("INSERT INTO Func_Estabilidade (ID_Admissao, ID_Estabilidade, ID_TipoEstabilidade,"
                       " Dsc_TipoEstabilidade, Dta_Inicio, Status, AutDemissional, MembroCIPA, ID_Usu_Cad)"
                       " VALUES (%1, %2, 1, 'Estabilidade Provisória', '%3', 0, 1, 0, %4)")
            .arg(kAdmissao)
            .arg(kOutroPeriodo)
            .arg(QDate::currentDate().addDays(-10).toString(Qt::ISODate))
            .arg(kChefe));
    const QString pergunta = QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?");
    naAdmissao = [&](TFrmCadFunc_Admissoes& a) {
        a.PgcAdmissao->setCurrentWidget(a.TabShtEstabilidade);
        ClientDataSet* periodos = a.CdsFunc_Estabilidade;
        ASSERT_EQ(periodos->RecordCount(), 2);
        ASSERT_TRUE(periodos->Locate(QStringLiteral("ID_Estabilidade"), periodo));
        log.clear();
        log.answer(mbYes);
        a.BtnExEstabilidade->click();
        EXPECT_EQ(log.texts(), (QStringList{pergunta, fMsgEstabilidadeMantida()}));
        EXPECT_EQ(periodos->RecordCount(), 2);

        ASSERT_TRUE(periodos->Locate(QStringLiteral("ID_Estabilidade"), kOutroPeriodo));
        {
            ModalScope confirma(libera(QStringLiteral("sonia"), kSenha));
            log.clear();
            log.answer(mbYes);
            a.BtnExEstabilidade->click();
        }
        EXPECT_EQ(log.texts(), (QStringList{pergunta, kMsgLiberacaoOutroUsuario}));
        EXPECT_EQ(periodos->RecordCount(), 2) << "not deleted without another user's release";
        ASSERT_TRUE(periodos->Locate(QStringLiteral("ID_Estabilidade"), kOutroPeriodo));
        {
            ModalScope confirma(libera(QStringLiteral("marcos"), kSenhaLiberador));
            log.clear();
            log.answer(mbYes);
            a.BtnExEstabilidade->click();
        }
        EXPECT_EQ(log.texts(), QStringList{pergunta});
        EXPECT_EQ(periodos->RecordCount(), 1);
        a.BtnOk->click();
    };
    abreAdmissao();
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Estabilidade::text, ',') FROM Func_Estabilidade"
                                   " WHERE ID_Admissao = %1")
                        .arg(kAdmissao)),
              QString::number(periodo));
}

} // namespace
