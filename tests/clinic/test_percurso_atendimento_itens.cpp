// The attendance's item lists, as a doctor goes from the main window into an
// admissional attendance of a client whose risk map is of CNAE 8610: two
// exams (one chosen twice), the medical exam's delete refused, an exam the
// server refuses dropped from the list, two risk factors (one taken off the
// ASO), J45.9 while the attendance has no risk map (no question), J45.0 on
// the map with the NTEP question (No, then Yes) and a medicine; Confirmar,
// and the attendance reopened keeps them all; there a charged exam and a
// free one deleted together: the free one goes, the charged one stays.

#include "../config/PercursoTestSupport.h"
#include "../employees/PercursoAdmissaoSupport.h"
#include "../riskmaps/SeletorRiscosSupport.h"
#include "PercursoClinicaSupport.h"

#include "clients/Clientes.h"
#include "clinic/Clinica.h"
#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UAtend_Riscos.h"
#include "clinic/UGuia_Enc.h"
#include "clinic/UAtendimentos.h"
#include "clinic/UNovoAtend.h"
#include "core/MainWindowState.h"
#include "core/UPesquisa.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "riskmaps/MapasRiscos.h"
#include "riskmaps/UCadIncluirRiscos.h"

#include "core/UControlesCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 952001;
constexpr int kMedico = 952002;
constexpr int kMedica = 952003;
constexpr int kCliente = 952110;
constexpr int kContrato = 952111;
constexpr int kAmbiente = 952112;
constexpr int kCargo = 952113;
constexpr int kFuncionario = 952121;
constexpr int kAudiometria = 952201;
constexpr int kEspirometria = 952202;
constexpr int kRecusado = 952203;
constexpr int kMapa = 952401;
constexpr int kRisco = 9521;
constexpr int kRuido = 9522;
constexpr int kCalor = 9523;
constexpr int kMedicamento = 9524;
const QString kSenha = QStringLiteral("Ch3fe");

class PercursoAtendimentoItens : public PercursoClinica {
protected:
    void SetUp() override
    {
        PercursoClinica::SetUp();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Tânia Chefe"), QStringLiteral("tania"), kSenha);
        fUnidadeComMedico(kMedico, QStringLiteral("Dr. Caetano Lima"));
        fUnidadeComMedico(kMedica, QStringLiteral("Dra. Rosa Nunes"));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ProntAnexo = 0 WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Hospital Boa Vista Ltda', '', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Enfermaria', 'AMB-52', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Enfermeira', 'CG-52', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status)"
                           " VALUES (%1, 'Lúcia Enfermeira', 0, 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1988-05-06', 1)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 52, 'Lúcia Enfermeira', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        // The catalogues: three exams, a risk group with two agents, a medicine.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES"
                           " (%1, 'Audiometria Itens52', 0, '0281', 0), (%2, 'Espirometria Itens52', 0, '0530', 0),"
                           " (%3, 'Raio X Itens52', 0, '0200', 0)")
                .arg(kAudiometria)
                .arg(kEspirometria)
                .arg(kRecusado));
        // The client's price table 52 sells the audiometry for 45.00 (the
        // standard table 1 for 30.00); the provider's cost is 12.50.
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao) VALUES (1, 'Padrão'), (52, 'Hospitais')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, %1, 30.00), (1, 52, %1, 45.00)")
                .arg(kAudiometria));
        sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Custo) VALUES (1, %1, 12.50)")
                .arg(kAudiometria));
        sql(QStringLiteral("UPDATE Cli_AD SET ID_TabPreco = 52 WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, codFatRis, Tipo_Risco, Cor) VALUES (%1,"
                           " 'Físico Itens52', 'F52', 1, 'clGreen')")
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, %3,"
                           " 'Ruído Itens52', 'R52'), (%2, %3, 'Calor Itens52', 'C52')")
                .arg(kRuido)
                .arg(kCalor)
                .arg(kRisco));
        sql(QStringLiteral("INSERT INTO Medicamentos (ID_Medicamento, Descricao, Status) VALUES (%1,"
                           " 'Salbutamol Itens52', 0)")
                .arg(kMedicamento));
        // CID-10 J45.0, the CNAE 8610-1/01 and its NTEP interval J40-J47; the
        // client's risk map of that CNAE.
        sql(QStringLiteral("INSERT INTO CID10 (Cod_CID10, CAT, DESCR, RESTRSEXO) VALUES ('J450', 'J45',"
                           " 'Asma predominantemente alérgica', '') ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO CID10 (Cod_CID10, CAT, DESCR, RESTRSEXO) VALUES ('J459', 'J45',"
                           " 'Asma não especificada', '') ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO CNAE (ID_CNAE, Cod_CNAE, Descricao, Grau_Risco, Status) VALUES (952301,"
                           " '8610101', 'Atividades de atendimento hospitalar', 3, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'J40', 'J47')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_CNAE) SELECT %1, %2, ID_CNAE"
                           " FROM CNAE WHERE Cod_CNAE = '8610101'")
                .arg(kMapa)
                .arg(kCliente));
    }

    void naFicha(TFrmPrincipal& frm, const std::function<void(TFrmCadFuncionarios&)>& fn)
    {
        naAbaAtendimentos(frm, QStringLiteral("Hospital Boa Vista"), QStringLiteral("Lúcia"), fn);
    }

    // The search dialog: the text searched in the default field, every row
    // found chosen; antes runs before the choice is confirmed.
    static std::function<int(QDialog*)> escolheNaPesquisa(const QString& texto, int esperados,
                                                          const std::function<void()>& antes = {})
    {
        return [=](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            p->EdTextoPesquisa->setText(texto);
            p->BtnPesquisa->click();
            ClientDataSet* ds = p->DsPesquisa->DataSet();
            EXPECT_TRUE(ds->Active());
            EXPECT_EQ(ds->RecordCount(), esperados) << texto.toStdString();
            p->DBGridPesquisa->SelectAll();
            if (antes)
                antes();
            p->BtnOk->click();
            return p->result();
        };
    }

    static int escolheAgentes(TFrmCadIncluirRiscos* picker, const QStringList& agentes, const QString& numero)
    {
        EXPECT_EQ(Hint(picker->LbRiscos), QStringLiteral("no Atendimento ") + numero);
        pEscolheAgentes(picker, QStringLiteral("Físico Itens52"), agentes);
        static_cast<QDialog*>(picker)->done(mrOk);
        return picker->result();
    }

    static QString linhas(const QString& sql) { return valorSql(sql).toString(); }
};

TEST_F(PercursoAtendimentoItens, ExamsRisksDiseasesAndMedicinesOfAnAdmissionalAreStoredAndKept)
{
    const char* pasta = "52a";
    RespostaLogin chefe{QStringLiteral("tania"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    dm.SQLConnQRTN->SetTag(1);
    const QString unidade = valorSql(QStringLiteral("SELECT CASE WHEN COALESCE(TRIM(Fantasia), '') = '' THEN Nome"
                                                    " ELSE Nome || ' (' || TRIM(Fantasia) || ')' END FROM Pessoas"
                                                    " WHERE ID_Pessoa = 1"))
                                .toString();
    const QString asma = valorSql(QStringLiteral("SELECT DESCR FROM CID10 WHERE Cod_CID10 = 'J450'")).toString();

    // The admissional, opened from the employee record.
    int id = 0;
    naFicha(*frm, [&](TFrmCadFuncionarios& func) {
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmNovoAtend*>(d)) {
                escolhe(n->DBLkpCmbLotacoes, QStringLiteral("Enfermaria (AMB-52)"));
                escolhe(n->DBLkpCmbCargos, QStringLiteral("Enfermeira (CG-52)"));
                n->BtnOk->click();
                EXPECT_EQ(n->result(), 1) << log.texts().join(u'|').toStdString();
                return n->result();
            }
            if (auto* a = dynamic_cast<TFrmAtendimentos*>(d)) {
                id = fInteiroCampo(a->Atendimento(), "ID_Atendimento", 0);
                escolhe(a->DBLkpCmbUnidAtend, unidade);
                escolhe(a->DBLkpCmbMedico, QStringLiteral("Dr. Caetano Lima"));
                // Without a risk map no NTEP question, no nexus; the changed
                // attendance is saved first.
                a->PgcAtendimento->setCurrentWidget(a->TabShtDoencasDiag);
                {
                    ModalScope pesquisa(escolheNaPesquisa(QStringLiteral("J459"), 1));
                    log.clear();
                    log.answer(mbYes);
                    a->BtnInDoencas->click();
                }
                EXPECT_EQ(log.texts(),
                          QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
                EXPECT_EQ(linhas(QStringLiteral("SELECT concat_ws('|', Cod_CID10, Nexo) FROM Atend_DoencasDiag"
                                                " WHERE ID_Atendimento = %1")
                                     .arg(id)),
                          QStringLiteral("J459|1"));
                EXPECT_EQ(linhas(QStringLiteral("SELECT ID_Medico FROM Atendimentos WHERE ID_Atendimento = %1").arg(id)),
                          QString::number(kMedico))
                    << "saved before the disease";
                a->BtnOk->click();
                EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
                return a->result();
            }
            return int(mrCancel);
        });
        func.BtnInAtendimentos->click();
    });
    ASSERT_GT(id, 0);
    // The site's risk map, the one of CNAE 8610.
    sql(QStringLiteral("UPDATE Atendimentos SET ID_MapRisco = %1 WHERE ID_Atendimento = %2").arg(kMapa).arg(id));
    const QString numero = QStringLiteral("nº %1").arg(id, 10, 10, QLatin1Char('0'));

    naFicha(*frm, [&](TFrmCadFuncionarios& func) {
        ModalScope registro([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);

            // --- Procedimentos ---
            a->PgcAtendimento->setCurrentWidget(a->TabShtProcedimentos);
            ClientDataSet* exames = a->CdsAtend_Exames;
            EXPECT_EQ(exames->RecordCount(), 1) << "the admissional's medical exam";
            EXPECT_TRUE(a->BtnInExames->isEnabled());
            EXPECT_TRUE(a->BtnExExames->isEnabled());
            {
                ModalScope pesquisa(escolheNaPesquisa(QStringLiteral("metria Itens52"), 2));
                log.clear();
                a->BtnInExames->click();
            }
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(exames->RecordCount(), 3);
            EXPECT_EQ(fInteiroCampo(exames, "ID_Exame"), kEspirometria) << "on the last added";
            {
                // Chosen again: nothing added.
                ModalScope pesquisa(escolheNaPesquisa(QStringLiteral("Audiometria Itens52"), 1));
                a->BtnInExames->click();
            }
            EXPECT_EQ(exames->RecordCount(), 3);
            EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty()) << "the command slot cleared";
            EXPECT_EQ(linhas(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Exame, Estavel, Ocupacional, ASO, PPP,"
                                            " Rel_Anual, Pgto, Cobrado, Resultado, Orig_Registro, indRecusa, eSocial,"
                                            " Status, ID_Usu_Cad), ',' ORDER BY ID_Exame) FROM Atend_Exames"
                                            " WHERE ID_Atendimento = %1 AND ID_Exame > 7")
                                 .arg(id)),
                      QStringLiteral("%1|0|1|0|0|0|2|1|0|1|1|1|0|%3,%2|0|1|0|0|0|2|1|0|1|1|1|0|%3")
                          .arg(kAudiometria)
                          .arg(kEspirometria)
                          .arg(kChefe));
            EXPECT_EQ(linhas(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Exame, Vlr_Exame, Vlr_Custo), ','"
                                            " ORDER BY ID_Exame) FROM Atend_Exames WHERE ID_Atendimento = %1"
                                            " AND ID_Exame > 7")
                                 .arg(id)),
                      QStringLiteral("%1|45.00|12.50,%2").arg(kAudiometria).arg(kEspirometria))
                << "the sale value of the client's price table and the cost";

            // An exam the server refuses (gone from the catalogue meanwhile)
            // leaves the list, and is not sent again with the next one.
            {
                ModalScope pesquisa(escolheNaPesquisa(QStringLiteral("Raio X Itens52"), 1, [] {
                    sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(kRecusado));
                }));
                log.clear();
                a->BtnInExames->click();
            }
            EXPECT_EQ(log.count(), 1) << "the server's refusal shown";
            EXPECT_EQ(exames->ChangeCount(), 0);
            EXPECT_FALSE(exames->Locate(QStringLiteral("ID_Exame"), kRecusado));
            EXPECT_EQ(exames->RecordCount(), 3);
            captura(a, pasta, "01-procedimentos");

            // The medical exam: refused.
            EXPECT_TRUE(exames->Locate(QStringLiteral("ID_Exame"), 2)) << "the medical exam";
            log.clear();
            log.answer(mbYes);
            a->BtnExExames->click();
            EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?"),
                                                QStringLiteral("Não é possível excluir o exame médico.")}));
            EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Atend_Exames WHERE ID_Atendimento = %1").arg(id)),
                      QStringLiteral("3"));
            // "Editar": the procedure form on the list's row (origin 0);
            // Confirmar stores the result and the list shows it.
            EXPECT_TRUE(exames->Locate(QStringLiteral("ID_Exame"), kAudiometria));
            log.clear();
            bool procedimentoVisto = false;
            {
                ModalScope procedimento([&](QDialog* d) -> int {
                    auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d);
                    if (!p)
                        return int(mrCancel);
                    procedimentoVisto = true;
                    EXPECT_EQ(Tag(p->DsAtend_Exames), 0);
                    EXPECT_EQ(p->DsAtend_Exames->DataSet(), exames);
                    EXPECT_EQ(p->DsAtendimentos->DataSet(), a->Atendimento());
                    EXPECT_EQ(p->DBEdID->text(), QString::number(kAudiometria));
                    EXPECT_TRUE(p->DBRgpResultado->isEnabled());
                    p->Exame()->Edit();
                    p->Exame()->FieldByName(QStringLiteral("Resultado"))->SetAsInteger(1);
                    captura(p, pasta, "01b-procedimento");
                    p->BtnOk->click();
                    return p->result();
                });
                a->BtnEdExames->click();
            }
            EXPECT_TRUE(procedimentoVisto);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(linhas(QStringLiteral("SELECT Resultado FROM Atend_Exames WHERE ID_Atendimento = %1"
                                            " AND ID_Exame = %2")
                                 .arg(id)
                                 .arg(kAudiometria)),
                      QStringLiteral("1"));
            EXPECT_EQ(exames->FieldByName(QStringLiteral("ID_Exame"))->AsInteger(), kAudiometria);
            EXPECT_EQ(exames->FieldByName(QStringLiteral("Resultado"))->AsInteger(), 1);

            // Another doctor chosen (the save reads the exams again) with
            // the spirometry selected: "Editar" saves first, then opens the
            // spirometry, not the list's first exam.
            EXPECT_TRUE(exames->Locate(QStringLiteral("ID_Exame"), kEspirometria));
            escolhe(a->DBLkpCmbMedico, QStringLiteral("Dra. Rosa Nunes"));
            EXPECT_TRUE(a->Atendimento()->IsEditing());
            int aberto = 0;
            {
                ModalScope procedimento([&](QDialog* d) -> int {
                    auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d);
                    if (!p)
                        return int(mrCancel);
                    aberto = p->DBEdID->text().toInt();
                    return int(mrCancel);
                });
                log.clear();
                log.answer(mbYes);
                a->BtnEdExames->click();
            }
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
            EXPECT_EQ(aberto, kEspirometria);
            EXPECT_EQ(linhas(QStringLiteral("SELECT ID_Medico FROM Atendimentos WHERE ID_Atendimento = %1").arg(id)),
                      QString::number(kMedica))
                << "saved before the exam opened";
            EXPECT_EQ(exames->FieldByName(QStringLiteral("ID_Exame"))->AsInteger(), kEspirometria);

            // --- Fatores Risco ---
            a->PgcAtendimento->setCurrentWidget(a->TabShtRiscos);
            EXPECT_FALSE(a->BtnEdRiscos->isEnabled()) << "no risk yet";
            {
                ModalScope seletor([&](QDialog* s) {
                    auto* picker = dynamic_cast<TFrmCadIncluirRiscos*>(s);
                    return picker ? escolheAgentes(picker, {QStringLiteral("Ruído Itens52"), QStringLiteral("Calor Itens52")},
                                                   numero)
                                  : int(mrCancel);
                });
                a->BtnInRiscos->click();
            }
            EXPECT_EQ(a->CdsAtend_Riscos->RecordCount(), 2) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(a->BtnEdRiscos->isEnabled());
            EXPECT_EQ(linhas(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Agente, ID_Risco, ASO), ','"
                                            " ORDER BY ID_Agente) FROM Atend_Riscos WHERE ID_Atendimento = %1")
                                 .arg(id)),
                      QStringLiteral("%1|%3|0,%2|%3|0").arg(kRuido).arg(kCalor).arg(kRisco));
            EXPECT_TRUE(a->CdsAtend_Riscos->Locate(QStringLiteral("ID_Agente"), kCalor));
            {
                ModalScope risco([&](QDialog* r) {
                    auto* f = dynamic_cast<TFrmAtend_Riscos*>(r);
                    if (!f)
                        return int(mrCancel);
                    EXPECT_EQ(f->Caption(), QStringLiteral("Vemo® q5 - Atendimento - Riscos"));
                    EXPECT_EQ(f->DBEdDsc_Agente->text(), QStringLiteral("Calor Itens52"));
                    EXPECT_EQ(f->DBEdDsc_Risco->text(), QStringLiteral("Físico Itens52"));
                    EXPECT_TRUE(f->DBCkbASO->isEnabled());
                    EXPECT_TRUE(f->DBCkbASO->isChecked());
                    f->DBCkbASO->click();
                    captura(f, pasta, "02-risco");
                    f->Painel.BtnOk->click();
                    return f->result();
                });
                a->BtnEdRiscos->click();
            }
            EXPECT_EQ(linhas(QStringLiteral("SELECT ASO FROM Atend_Riscos WHERE ID_Atendimento = %1 AND ID_Agente = %2")
                                 .arg(id)
                                 .arg(kCalor)),
                      QStringLiteral("1"))
                << log.texts().join(u'|').toStdString();
            captura(a, pasta, "03-riscos");

            // --- Guia Encaminhamento: the slip stored first, then its editor with the header's texts ---
            a->PgcAtendimento->setCurrentWidget(a->TabShtGuia_EncAtend);
            EXPECT_TRUE(a->BtnInGuias->isEnabled());
            EXPECT_FALSE(a->BtnExGuias->isEnabled());
            {
                bool editor = false;
                ModalScope guia([&](QDialog* d) {
                    auto* f = dynamic_cast<TFrmGuia_Enc*>(d);
                    if (!f)
                        return int(mrCancel);
                    editor = true;
                    EXPECT_EQ(linhas(QStringLiteral("SELECT concat_ws('|', Orig_Registro, Status, ID_Cliente,"
                                                    " ID_Funcionario) FROM Guia_Enc WHERE ID_Atendimento = %1")
                                         .arg(id)),
                              QStringLiteral("1|0|%1|%2").arg(fInteiroCampo(a->Atendimento(), "ID_Cliente", 0))
                                  .arg(fInteiroCampo(a->Atendimento(), "ID_Funcionario", 0)))
                        << "stored before the editor opens";
                    for (const auto& [de, para] : {std::pair{a->EdNome_Empresa, f->EdNome_Empresa},
                                                   std::pair{a->EdNome_Funcionario, f->EdNome_Funcionario},
                                                   std::pair{a->EdNome_Local, f->EdNome_Local},
                                                   std::pair{a->EdDsc_Lotacao, f->EdDsc_Lotacao},
                                                   std::pair{a->EdDsc_Cargo, f->EdDsc_Cargo}})
                        EXPECT_EQ(para->text(), de->text()) << para->objectName().toStdString();
                    EXPECT_TRUE(f->CmbStatus->isEnabled());
                    EXPECT_TRUE(f->DBEdID_Atendimento->isReadOnly()) << "an attendance's slip names it already";
                    captura(f, pasta, "03b-guia");
                    f->BtnCancelar->click();
                    return f->result();
                });
                log.clear();
                a->BtnInGuias->click();
                EXPECT_TRUE(editor) << log.texts().join(u'|').toStdString();
            }
            // "Cancelar" on the new slip leaves nothing behind.
            EXPECT_EQ(a->CdsGuia_EncAtend->RecordCount(), 0);
            EXPECT_EQ(linhas(QStringLiteral("SELECT count(*) FROM Guia_Enc WHERE ID_Atendimento = %1").arg(id)),
                      QStringLiteral("0"));
            EXPECT_FALSE(a->BtnEdGuias->isEnabled());
            EXPECT_FALSE(a->BtnExGuias->isEnabled());

            // --- Doenças Diagnosticadas: the NTEP question, No then Yes ---
            a->PgcAtendimento->setCurrentWidget(a->TabShtDoencasDiag);
            const QString pergunta =
                QStringLiteral("Essa Doença J45.0 - %1 tem Nexo Causal com o CNAE do Local (8610-1/01), conforme o"
                               " intervalo da CID-10 (J40 - J47) do NTEP. Deseja realmente prosseguir?")
                    .arg(asma);
            for (const int resposta : {int(mbNo), int(mbYes)}) {
                ModalScope pesquisa(escolheNaPesquisa(QStringLiteral("J450"), 1));
                log.clear();
                log.answer(resposta);
                a->BtnInDoencas->click();
                EXPECT_EQ(log.texts(), QStringList{pergunta});
                EXPECT_EQ(a->CdsAtend_DoencasDiag->RecordCount(), resposta == mbYes ? 2 : 1);
            }
            EXPECT_EQ(linhas(QStringLiteral("SELECT string_agg(concat_ws('|', Cod_CID10, Nexo), ',' ORDER BY Cod_CID10)"
                                            " FROM Atend_DoencasDiag WHERE ID_Atendimento = %1")
                                 .arg(id)),
                      QStringLiteral("J450|0,J459|1"));
            EXPECT_TRUE(a->BtnExDoencas->isEnabled());
            captura(a, pasta, "04-doencas");

            // --- Receituário ---
            a->PgcAtendimento->setCurrentWidget(a->TabShtReceituario);
            {
                ModalScope pesquisa(escolheNaPesquisa(QStringLiteral("Salbutamol Itens52"), 1));
                log.clear();
                a->BtnInMedicamentos->click();
            }
            EXPECT_EQ(a->CdsAtend_Medicamentos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(a->BtnExMedicamentos->isEnabled());
            captura(a, pasta, "05-receituario");
            confereCabeNaTela(a, a->PgcAtendimento);

            log.clear();
            a->BtnOk->click();
            EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
            return a->result();
        });
        func.BtnEdAtendimentos->click();

        // The audiometry was charged meanwhile.
        sql(QStringLiteral("UPDATE Atend_Exames SET Cobrado = 0 WHERE ID_Atendimento = %1 AND ID_Exame = %2")
                .arg(id)
                .arg(kAudiometria));
        // Reopened: everything kept.
        ModalScope reaberto([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            a->PgcAtendimento->setCurrentWidget(a->TabShtProcedimentos);
            EXPECT_EQ(a->CdsAtend_Exames->RecordCount(), 3);
            EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Atend_Exames WHERE ID_Atendimento = %1").arg(id)),
                      QStringLiteral("3"));
            // The charged audiometry and the free spirometry selected: the
            // spirometry goes, the audiometry stays with its reason.
            a->CdsAtend_Exames->Locate(QStringLiteral("ID_Exame"), kEspirometria);
            QCoreApplication::processEvents();
            QAbstractItemModel* m = a->GridExames->model();
            for (int i = 0; i < m->rowCount(); ++i) {
                const int exame = m->data(m->index(i, 0)).toInt();
                if (exame == kAudiometria || exame == kEspirometria)
                    a->GridExames->selectionModel()->select(m->index(i, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            EXPECT_EQ(a->GridExames->SelectedCount(), 2);
            log.clear();
            log.answer(mbYes);
            a->BtnExExames->click();
            EXPECT_EQ(log.texts(),
                      (QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) os 2 registros selecionados ?"),
                                   QStringLiteral("Não é possível excluir este procedimento, pois consta no sistema como"
                                                  " já cobrado.")}));
            EXPECT_EQ(linhas(QStringLiteral("SELECT string_agg(CAST(ID_Exame AS text), ',' ORDER BY ID_Exame)"
                                            " FROM Atend_Exames WHERE ID_Atendimento = %1")
                                 .arg(id)),
                      QStringLiteral("2,%1").arg(kAudiometria));
            EXPECT_EQ(a->CdsAtend_Exames->RecordCount(), 2);
            EXPECT_EQ(a->GridExames->SelectedCount(), 0) << "the selection cleared";
            a->PgcAtendimento->setCurrentWidget(a->TabShtRiscos);
            EXPECT_EQ(a->CdsAtend_Riscos->RecordCount(), 2);
            captura(a, pasta, "06-reaberto-riscos");
            a->PgcAtendimento->setCurrentWidget(a->TabShtDoencasDiag);
            EXPECT_EQ(a->CdsAtend_DoencasDiag->RecordCount(), 2);
            a->PgcAtendimento->setCurrentWidget(a->TabShtReceituario);
            EXPECT_EQ(a->CdsAtend_Medicamentos->RecordCount(), 1);
            a->BtnCancelar->click();
            return a->result();
        });
        func.BtnEdAtendimentos->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT concat_ws('|', (SELECT COUNT(*) FROM Atend_Exames WHERE ID_Atendimento = %1),"
                                    " (SELECT COUNT(*) FROM Atend_Riscos WHERE ID_Atendimento = %1),"
                                    " (SELECT COUNT(*) FROM Atend_DoencasDiag WHERE ID_Atendimento = %1),"
                                    " (SELECT COUNT(*) FROM Atend_Medicamentos WHERE ID_Atendimento = %1))")
                         .arg(id)),
              QStringLiteral("2|2|2|1"));
}

} // namespace
