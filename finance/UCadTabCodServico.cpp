#include "UCadTabCodServico.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace vemo {

namespace {

const QString kSQLNaturezas = QStringLiteral("SELECT ID_NatOperacao, Descricao || ' (' || Descricao_Abrev || ')' AS Descricao"
                                             " FROM Nat_Operacao");

DBCheckBox* caixa(QGroupBox* g, const char* nome, const QString& texto, DataSource* ds, const char* campo,
                  bool marcadoZero)
{
    auto* c = MakeNamed<DBCheckBox>(g, nome);
    c->setText(texto);
    c->SetValueChecked(marcadoZero ? QStringLiteral("0") : QStringLiteral("1"));
    c->SetValueUnchecked(marcadoZero ? QStringLiteral("1") : QStringLiteral("0"));
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(campo));
    return c;
}

DBEdit* editGrupo(QGroupBox* g, QGridLayout* grade, const char* nome, const QString& rotulo, DataSource* ds,
                  const char* campo, int linha, int coluna)
{
    grade->addWidget(new QLabel(rotulo, g), 2 * linha, coluna);
    auto* e = MakeNamed<DBEdit>(g, nome);
    e->setDataSource(ds);
    e->setDataField(QString::fromLatin1(campo));
    grade->addWidget(e, 2 * linha + 1, coluna);
    return e;
}

} // namespace

TFrmCadTabCodServico::TFrmCadTabCodServico(QWidget* parent) : TFrmCadastro(204, parent)
{
    setObjectName(QStringLiteral("FrmCadTabCodServico"));
    SetCaption(QStringLiteral("Tabela de Códigos de Serviço"));
    DBEdCod_Servico = Campo<DBEdit>("LbCod_Servico", QStringLiteral("Código Serviço"), "DBEdCod_Servico", "Cod_Servico",
                                    0, 1);
    DBEdPct_Aliquota = Campo<DBEdit>("LbPct_Aliquota", QStringLiteral("Alíquota"), "DBEdPct_Aliquota", "Pct_Aliquota", 0, 2);
    DBCkbStatus = CampoStatus(0, 3);
    DBMemDescricao = Campo<DBMemo>("LbDescricao", QStringLiteral("Descrição"), "DBMemDescricao", "Descricao", 1, 0, 4);
    DBMemDescricao->SetMaxLength(300);
    DBMemDescricao->setFixedHeight(60);
    DBEdDescricao_Simpl = Campo<DBEdit>("LbDescricao_Simpl", QStringLiteral("Descrição Simplificada"),
                                        "DBEdDescricao_Simpl", "Descricao_Simpl", 2, 0, 4);

    CdsNat_Operacao = new ClientDataSet(this);
    CdsNat_Operacao->setObjectName(QStringLiteral("CdsNat_Operacao"));
    DBLkpCmbNat_Operacao = Campo<DBLookupComboBox>("LbNat_Operacao", QStringLiteral("Natureza da Operação/Prestação"),
                                                   "DBLkpCmbNat_Operacao", "ID_NatOperacao", 3, 0, 2);
    DBLkpCmbNat_Operacao->SetListDataSet(CdsNat_Operacao);
    DBLkpCmbNat_Operacao->SetKeyField(QStringLiteral("ID_NatOperacao"));
    DBLkpCmbNat_Operacao->SetListField(QStringLiteral("Descricao"));
    pListaEscolha(DBLkpCmbNat_Operacao, [this] { pCarregaNaturezas(true); });
    DBEdCod_Atividade = Campo<DBEdit>("LbCod_Atividade", QStringLiteral("Código de Atividade no Município"),
                                      "DBEdCod_Atividade", "Cod_Atividade", 3, 2, 2);
    CmbTipo_ExibeItens = Campo<DBIndexComboBox>("LbTipo_ExibeItens", QStringLiteral("Exibição dos Itens na Nota Fiscal"),
                                                "CmbTipo_ExibeItens", "Tipo_ExibeItens", 4, 0, 2);
    CmbTipo_ExibeItens->addItems({QStringLiteral("Produtos e Serviços"), QStringLiteral("Descrição Simplificada")});
    DBCkbExibe_Impostos = Controle<DBCheckBox>("DBCkbExibe_Impostos", 4, 2, 2);
    DBCkbExibe_Impostos->setText(QStringLiteral("Não Exibir Impostos na Nota Fiscal"));
    DBCkbExibe_Impostos->SetValueChecked(QStringLiteral("1"));
    DBCkbExibe_Impostos->SetValueUnchecked(QStringLiteral("0"));
    DBCkbExibe_Impostos->setDataSource(DsPadrao);
    DBCkbExibe_Impostos->setDataField(QStringLiteral("Exibe_Impostos"));

    GbExcFiscal = Controle<QGroupBox>("GbExcFiscal", 5, 0, 4);
    GbExcFiscal->setTitle(QStringLiteral("Exceção Fiscal"));
    auto* exc = new QHBoxLayout(GbExcFiscal);
    DBCkbExcFiscal_ISS = caixa(GbExcFiscal, "DBCkbExcFiscal_ISS", QStringLiteral("ISS"), DsPadrao, "ExcFiscal_ISS", true);
    DBCkbExcFiscal_IR = caixa(GbExcFiscal, "DBCkbExcFiscal_IR", QStringLiteral("IR"), DsPadrao, "ExcFiscal_IR", true);
    DBCkbExcFiscal_PCC = caixa(GbExcFiscal, "DBCkbExcFiscal_PCC", QStringLiteral(" PIS, COFINS e CSLL"), DsPadrao,
                               "ExcFiscal_PCC", true);
    DBCkbExcFiscal_INSS = caixa(GbExcFiscal, "DBCkbExcFiscal_INSS", QStringLiteral("INSS"), DsPadrao, "ExcFiscal_INSS", true);
    for (DBCheckBox* c : {DBCkbExcFiscal_ISS, DBCkbExcFiscal_IR, DBCkbExcFiscal_PCC, DBCkbExcFiscal_INSS})
        exc->addWidget(c);
    exc->addStretch(1);

    GbTransparencia = Controle<QGroupBox>("GbTransparencia", 6, 0, 4);
    GbTransparencia->setTitle(QStringLiteral("Carga Tributária Aproximada - Transparência Fiscal"));
    auto* tf = new QGridLayout(GbTransparencia);
    auto* nota = new QLabel(QStringLiteral("(De acordo com a Portaria Interministerial 85/2014 e Lei 12.741/2012)"),
                            GbTransparencia);
    tf->addWidget(nota, 0, 0, 1, 4);
    DataSource* ds = DsPadrao;
    auto* g = GbTransparencia;
    DBEdTF_Codigo = editGrupo(g, tf, "DBEdTF_Codigo", QStringLiteral("Código NCM / NBS"), ds, "TF_Codigo", 1, 0);
    DBEdTF_PctFederal = editGrupo(g, tf, "DBEdTF_PctFederal", QStringLiteral("Tributação Federal"), ds, "TF_PctFederal", 1, 1);
    DBEdTF_PctFederal->setToolTip(QStringLiteral("Tributação federal para nacionais"));
    DBEdTF_PctImportado = editGrupo(g, tf, "DBEdTF_PctImportado", QStringLiteral("Tributação Importado"), ds,
                                    "TF_PctImportado", 1, 2);
    DBEdTF_PctImportado->setToolTip(QStringLiteral("Tributação federal para importado"));
    DBEdTF_PctEstadual = editGrupo(g, tf, "DBEdTF_PctEstadual", QStringLiteral("Tributação Estadual"), ds, "TF_PctEstadual", 1, 3);
    DBEdTF_PctMunicipal = editGrupo(g, tf, "DBEdTF_PctMunicipal", QStringLiteral("Tributação Municipal"), ds,
                                    "TF_PctMunicipal", 2, 0);
    DBEdTF_Chave = editGrupo(g, tf, "DBEdTF_Chave", QStringLiteral("Chave"), ds, "TF_Chave", 2, 1);
    DBEdTF_Fonte = editGrupo(g, tf, "DBEdTF_Fonte", QStringLiteral("Fonte"), ds, "TF_Fonte", 2, 2);
    DBEdTF_Versao = editGrupo(g, tf, "DBEdTF_Versao", QStringLiteral("Versão"), ds, "TF_Versao", 2, 3);

    for (int c = 0; c < 4; ++c)
        GradeDados->setColumnStretch(c, 1);
    resize(820, 600);
}

void TFrmCadTabCodServico::pNovoRegistro()
{
    ClientDataSet* r = Cadastro();
    const bool empresas = DM1->CdsEmpresas && DM1->CdsEmpresas->Active() && !DM1->CdsEmpresas->IsEmpty();
    r->FieldByName(QStringLiteral("ID_Empresa"))
        ->SetAsInteger(empresas ? DM1->CdsEmpresas->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger()
                                : DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
    r->FieldByName(QStringLiteral("Exibe_Impostos"))->SetAsInteger(0);
    r->FieldByName(QStringLiteral("Tipo_ExibeItens"))->SetAsInteger(0);
    for (const char* c : {"ExcFiscal_ISS", "ExcFiscal_IR", "ExcFiscal_PCC", "ExcFiscal_INSS"})
        r->FieldByName(QString::fromLatin1(c))->SetAsInteger(1);
}

void TFrmCadTabCodServico::pRegistroMostrado()
{
    m_codigoAbertura = Gravado() ? Cadastro()->FieldByName(QStringLiteral("Cod_Servico"))->AsString() : QString();
    pCarregaNaturezas(false);
}

void TFrmCadTabCodServico::pCarregaNaturezas(bool bTodas)
{
    if (bTodas) {
        pRetornaDataSetServer(CdsNat_Operacao, kSQLNaturezas + QStringLiteral(" ORDER BY Descricao"), {});
        return;
    }
    // Only the row's own nature until the list is dropped down.
    const int id = fInteiroCampo(Cadastro(), "ID_NatOperacao");
    pRetornaDataSetServer(CdsNat_Operacao, kSQLNaturezas + QStringLiteral(" WHERE ID_NatOperacao = :ID"),
                          {{QStringLiteral("ID"), id < 1 ? -1 : id}});
}

void TFrmCadTabCodServico::pValidaRegistro()
{
    ClientDataSet* r = Cadastro();
    // The code is unique within the company whenever it changes.
    const QString codigo = r->FieldByName(QStringLiteral("Cod_Servico"))->AsString();
    if (Gravado() && codigo == m_codigoAbertura)
        return;
    ClientDataSet outro;
    pRetornaDataSetServer(&outro,
                          QStringLiteral("SELECT Cod_Servico FROM Tab_CodServico WHERE ID_Empresa = :Empresa"
                                         " AND vemo_chave_texto(Cod_Servico) = vemo_chave_texto(CAST(:Codigo AS varchar))"
                                         " AND ID_TabCodServico <> :ID"),
                          {{QStringLiteral("Empresa"), fInteiroCampo(r, "ID_Empresa")},
                           {QStringLiteral("Codigo"), codigo},
                           {QStringLiteral("ID"), fInteiroCampo(r, "ID_TabCodServico", -1)}});
    if (!outro.IsEmpty())
        MsgBoxAbort(QStringLiteral("Código Serviço já está cadastrado para o ID ")
                    + outro.FieldByName(QStringLiteral("Cod_Servico"))->AsString());
}

void TFrmCadTabCodServico::FormClose()
{
    TFrmCadastro::FormClose();
    CdsNat_Operacao->Close();
}

} // namespace vemo

#include "moc_UCadTabCodServico.cpp"
