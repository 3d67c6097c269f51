/*
 * Lets the reception pick a company and an employee, by typed code or by search, and feeds them to
 * the inherited dialog through overridden virtuals. Label Tags carry the ids and label Hints the
 * last code text processed; a search sets its link's Tag to 1 so that the Exit methods skip the
 * lookup by code. Control runs from company to employee to place and exam kind. The company's Tag
 * and pSetCli_Cfg must come before pDefineAtendimento, and the attendance kind it sets must be
 * known before pCarregaFuncionario prepares the exam buttons.
 */
#include "UNovoAtend_Recepcao.h"

#include "UAbrirAtendimentoRegras.h"
#include "UFilaAtendimento.h"
#include "UNovoAtendRecepcaoRegras.h"
#include "URecepcao.h"

#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

using namespace clinic;

namespace {

const QString kCodigoNaoEncontrado = QStringLiteral("Código não encontrado. Favor digitar novamente!");

// A field missing from the data set and a null field both give an empty string, so callers can
// test the text alone.
QString textoCampo(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The limit of nine digits keeps a typed code inside int, whose maximum is 2147483647.
QLineEdit* codigo(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setValidator(new QIntValidator(0, 999999999, e));
    return e;
}

QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    pHabEdit(e, false);
    return e;
}

} // namespace

TFrmNovoAtend_Recepcao::TFrmNovoAtend_Recepcao(QWidget* parent) : TFrmNovoAtend(parent)
{
    setObjectName(QStringLiteral("FrmNovoAtend_Recepcao"));
    SetCaption(QStringLiteral("Vemo® q5 - Incluindo Atendimento - Recepção"));
    CdsParceiro = new ClientDataSet(this);
    CdsParceiro->setObjectName(QStringLiteral("CdsParceiro"));
    CdsFuncionario = new ClientDataSet(this);
    CdsFuncionario->setObjectName(QStringLiteral("CdsFuncionario"));

    auto* topo = new QWidget(this);
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(0, 0, 0, 0);
    RgpAtendimento = MakeNamed<QGroupBox>(topo, "RgpAtendimento");
    RgpAtendimento->setTitle(QStringLiteral("Atendimento"));
    auto* r = new QHBoxLayout(RgpAtendimento);
    RBtnProprio = MakeNamed<QRadioButton>(RgpAtendimento, "RBtnProprio");
    RBtnProprio->setText(QStringLiteral("Próprio"));
    RBtnParceiro = MakeNamed<QRadioButton>(RgpAtendimento, "RBtnParceiro");
    RBtnParceiro->setText(QStringLiteral("Parceiro"));
    RBtnProprio->setChecked(true);
    r->addWidget(RBtnProprio);
    r->addWidget(RBtnParceiro);
    g->addWidget(RgpAtendimento, 0, 0, 2, 1);

    LbID_Cliente = MakeLabel(topo, "LbID_Cliente", QStringLiteral("Empresa"));
    EdID_Cliente = codigo(topo, "EdID_Cliente");
    EdNome_Empresa = somenteLeitura(topo, "EdNome_Empresa");
    LbPesqEmpresa = fLinkPesquisar(topo, "LbPesqEmpresa");
    g->addWidget(LbID_Cliente, 0, 1);
    g->addWidget(EdID_Cliente, 0, 2);
    g->addWidget(EdNome_Empresa, 0, 3);
    g->addWidget(LbPesqEmpresa, 0, 4);
    LbFuncionario = MakeLabel(topo, "LbFuncionario", QStringLiteral("Funcionário"));
    EdCod_Funcionario = codigo(topo, "EdCod_Funcionario");
    EdNome_Funcionario = somenteLeitura(topo, "EdNome_Funcionario");
    LbPesqFuncionario = fLinkPesquisar(topo, "LbPesqFuncionario");
    g->addWidget(LbFuncionario, 1, 1);
    g->addWidget(EdCod_Funcionario, 1, 2);
    g->addWidget(EdNome_Funcionario, 1, 3);
    g->addWidget(LbPesqFuncionario, 1, 4);
    LbTipo_Atendimento = MakeLabel(topo, "LbTipo_Atendimento", QString());
    LbTipo_Atendimento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbTipo_Atendimento->setStyleSheet(QStringLiteral("color: grey;"));
    LbTipo_Atendimento->setVisible(false);
    g->addWidget(LbTipo_Atendimento, 2, 0, 1, 5);
    g->setColumnStretch(3, 1);
    // The company and employee rows go in as the second item of the inherited layout; the resize
    // below makes room for them.
    if (auto* raiz = qobject_cast<QVBoxLayout*>(layout()))
        raiz->insertWidget(1, topo);
    resize(width(), height() + 110);

    ConnectGuarded(EdID_Cliente, &QLineEdit::editingFinished, this, [this] { EdID_ClienteExit(); });
    connect(LbPesqEmpresa, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqEmpresaClick(); }); });
    ConnectGuarded(EdCod_Funcionario, &QLineEdit::editingFinished, this, [this] { EdCod_FuncionarioExit(); });
    connect(LbPesqFuncionario, &QLabel::linkActivated, this,
            [this] { Guard([this] { LbPesqFuncionarioClick(); }); });
    // clicked is used because setChecked does not emit it: LbPesqFuncionarioClick can switch the
    // buttons from code without RgpAtendimentoClick wiping the company it has just filled in.
    for (QRadioButton* b : {RBtnProprio, RBtnParceiro})
        connect(b, &QRadioButton::clicked, this, [this] { Guard([this] { RgpAtendimentoClick(); }); });
    // Enter looks the code up and leaves the focus in the edit.
    pLigaEnterSaiEVolta({EdID_Cliente, EdCod_Funcionario});
}

// The id is 0 while no company has been chosen. The partner query and the employee lookup bind
// this value, so the Tag must be written before they run.
int TFrmNovoAtend_Recepcao::fCliente() const
{
    return Tag(LbID_Cliente);
}

int TFrmNovoAtend_Recepcao::fFuncionario() const
{
    return Tag(LbFuncionario);
}

bool TFrmNovoAtend_Recepcao::fParceiro() const
{
    return RBtnParceiro->isChecked();
}

QString TFrmNovoAtend_Recepcao::fFiltroEmpresas() const
{
    return fParceiro() ? QStringLiteral("ClientesDeParceiros") : QStringLiteral("ClientesProprios");
}

// Null when the dialog has no parent or the parent is not a reception desk; each caller tests for
// it and then falls back to the inherited behaviour or skips the desk's part.
TFrmRecepcao* TFrmNovoAtend_Recepcao::fRecepcao() const
{
    return qobject_cast<TFrmRecepcao*>(parentWidget());
}

// The row goes into the desk's list, which must be active before it is handed out to receive one;
// without a desk the inherited list is used.
ClientDataSet* TFrmNovoAtend_Recepcao::fListaDestino() const
{
    TFrmRecepcao* r = fRecepcao();
    if (!r)
        return TFrmNovoAtend::fListaDestino();
    // The doctor's list of a desk with no doctor chosen is opened empty.
    if (!r->Lista()->Active())
        r->pAbreGradeMedico();
    return r->Lista();
}

int TFrmNovoAtend_Recepcao::fUnidadeAtendimento() const
{
    TFrmRecepcao* r = fRecepcao();
    return r ? Tag(r->LbUnid_Atendimento) : TFrmNovoAtend::fUnidadeAtendimento();
}

// Both the code and the name are tested because the name is filled only by a successful lookup or
// search: a refused code stays in its edit but leaves the name blank, and so stops here. The
// company is checked before the employee.
void TFrmNovoAtend_Recepcao::pConfereEmpresaFuncionario()
{
    if (EdID_Cliente->text().trimmed().isEmpty() || EdNome_Empresa->text().isEmpty()) {
        EdID_Cliente->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da empresa."));
    }
    if (EdCod_Funcionario->text().trimmed().isEmpty() || EdNome_Funcionario->text().isEmpty()) {
        EdCod_Funcionario->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do funcionário."));
    }
}

// With CdsParceiro closed or without a row the result has null ids and an empty bloqueado. Both
// queries that fill CdsParceiro must keep selecting the four columns read here.
TFrmNovoAtend::ParceiroAtendimento TFrmNovoAtend_Recepcao::fParceiroAtendimento() const
{
    ParceiroAtendimento p;
    if (!CdsParceiro->Active() || CdsParceiro->IsEmpty())
        return p;
    p.id = fValorCampo(CdsParceiro, "ID_Parceiro");
    p.respTecnico = fValorCampo(CdsParceiro, "ID_RespTecnico");
    p.medCoord = fValorCampo(CdsParceiro, "ID_MedCoord");
    p.bloqueado = textoCampo(CdsParceiro, "Bloqueado");
    return p;
}

// Copies what the dialog already shows or has loaded into the new row, so no further query is
// needed. The values come from the edits, the lookup lists, CdsFuncionario and, for a loaded
// occupation, CdsFunc_Lotacoes.
void TFrmNovoAtend_Recepcao::pCamposExibicao(ClientDataSet* Lista, int /*iLocal*/, bool bOcupacao)
{
    // A list without one of these fields is left as it is, so the same code serves lists with
    // different columns.
    const auto campo = [Lista](const char* nome, const QVariant& valor) {
        if (Field* f = Lista->FindField(QString::fromLatin1(nome)))
            f->SetValue(valor);
    };
    campo("Nome_Cliente", EdNome_Empresa->text());
    campo("Cod_Cliente", EdID_Cliente->text().trimmed());
    campo("Nome_Funcionario", EdNome_Funcionario->text());
    campo("CPF", Hint(LbPesqFuncionario));
    if (!DBLkpCmbLocais->currentText().isEmpty()) {
        ClientDataSet* locais = DBLkpCmbLocais->ListDataSet();
        campo("Nome_Estab", fValorCampo(locais, "Nome_Estab"));
        campo("Cod_Estab", fValorCampo(locais, "Cod_Estab"));
    }
    TFrmRecepcao* r = fRecepcao();
    // The doctor is written only while the desk filters by one and has one chosen; otherwise
    // ID_Medico is not touched here.
    if (r && r->CkbFiltrarMedico->isChecked() && !r->DBLkpCmbMedico->currentText().isEmpty())
        campo("ID_Medico", r->DBLkpCmbMedico->KeyValue());
    // These three columns are selected by both employee queries, the one by code and the shorter
    // one after a search, so they are there whichever way the employee was found.
    for (const char* nome : {"Dta_Nascimento", "Sexo", "Foto"})
        campo(nome, fValorCampo(CdsFuncionario, nome));
    // The employee's own occupation already has the list's field names. The lookup lists call the
    // text Descricao, so the code after the return maps it to Dsc_Amb and Dsc_Cargo.
    if (bOcupacao) {
        for (const char* nome : {"codAmb", "Dsc_Amb", "Cod_Cargo", "Dsc_Cargo"})
            campo(nome, fValorCampo(CdsFunc_Lotacoes, nome));
        return;
    }
    if (!DBLkpCmbLotacoes->currentText().isEmpty()) {
        campo("Dsc_Amb", fValorCampo(CdsLotacoes, "Descricao"));
        campo("codAmb", fValorCampo(CdsLotacoes, "codAmb"));
    }
    if (!DBLkpCmbCargos->currentText().isEmpty()) {
        campo("Dsc_Cargo", fValorCampo(CdsCargos, "Descricao"));
        campo("Cod_Cargo", fValorCampo(CdsCargos, "Cod_Cargo"));
    }
}

void TFrmNovoAtend_Recepcao::pAposConfirmar()
{
    // The desk's next new attendance starts on the same company.
    if (TFrmRecepcao* r = fRecepcao())
        SetHint(r->LbCliente, EdID_Cliente->text().trimmed());
    // The employee register opened next works in the company's kind (1 own
    // client, 3 a partner's client): its marker is a field of the clients'
    // list, which may not have been opened yet.
    pCamposModulo(DM1->CdsClientes);
    if (Field* marcador = DM1->CdsClientes->FindField(QStringLiteral("Funcionario")))
        marcador->SetTag(m_tipoCliente);
}

// Starts with the employee edit and the place controls disabled, since no name is shown yet, and
// then processes the company code the desk remembers. The inherited FormShow is not called.
void TFrmNovoAtend_Recepcao::FormShow()
{
    pSetCli_Cfg(0);
    RgpAtendimento->setEnabled(DM1->SQLConnQRTN->Tag() == 1);
    SetTag(GbxTipo_Atendimento, 1);
    pHabilitaFuncionario();
    pHabilitaOcupacao();
    if (TFrmRecepcao* r = fRecepcao())
        EdID_Cliente->setText(Hint(r->LbCliente));
    // setText does not emit editingFinished, so the remembered code has to be processed by an
    // explicit call.
    if (!EdID_Cliente->text().trimmed().isEmpty())
        EdID_ClienteExit();
    EdID_Cliente->setFocus();
}

// Sets the attendance kind, the client-kind marker and the label together. The company's Tag must
// already be set, because the partner query binds it, and pSetCli_Cfg must have run, because an
// own client's kind is read from CdsCli_Cfg.
void TFrmNovoAtend_Recepcao::pDefineAtendimento()
{
    if (fParceiro()) {
        m_atendimento = raParceiro;
        m_tipoCliente = 3;
        // The inner joins need a Parc_Cfg and a Pessoas row for the partner; without them the set
        // is empty, the label shows no name and fParceiroAtendimento returns an empty result.
        pRetornaDataSetServer(CdsParceiro,
                              QStringLiteral("SELECT CP.ID_Parceiro, P.Nome, CP.Bloqueado, PCfg.ID_RespTecnico,"
                                             " CP.ID_MedCoord FROM Cli_Parceiros CP"
                                             " INNER JOIN Parc_Cfg PCfg ON PCfg.ID_Parceiro = CP.ID_Parceiro"
                                             " INNER JOIN Pessoas P ON CP.ID_Parceiro = P.ID_Pessoa"
                                             " WHERE CP.ID_Cliente = :Cliente"),
                              {{QStringLiteral("Cliente"), fCliente()}});
        LbTipo_Atendimento->setText(fTextoTipoAtendimento(raParceiro, textoCampo(CdsParceiro, "Nome")));
        return;
    }
    // Only the walk-in value is taken over; any other one, or the default 0, makes the attendance
    // a contract one.
    m_atendimento = fInteiroCampo(DM1->CdsCli_Cfg, "Atendimento", 0) == raAvulso ? raAvulso : raContrato;
    m_tipoCliente = 1;
    LbTipo_Atendimento->setText(fTextoTipoAtendimento(m_atendimento, QString()));
}

// Processes the company code once per text: the Hint holds the last one handled, so leaving the
// edit unchanged costs no lookup. A new code is looked up, an empty one drops the company, and a
// change of id also drops the employee.
void TFrmNovoAtend_Recepcao::EdID_ClienteExit()
{
    const QString codigo = EdID_Cliente->text().trimmed();
    if (codigo == Hint(LbID_Cliente))
        return;
    // A code already refused is said once: it waits for another text.
    if (!codigo.isEmpty() && codigo == m_clienteRecusado && Tag(LbPesqEmpresa) != 1)
        return;
    m_clienteRecusado.clear();
    ClientDataSet* empresas = DM1->CdsClientes;
    // Runs on each exit below, including the refused code, so the enabled state always follows the
    // names shown. It also closes the client list, so its fields must be read before the method
    // ends.
    const auto fim = qScopeGuard([this, empresas] {
        pHabilitaFuncionario();
        pHabilitaOcupacao();
        empresas->Close();
    });
    // After a search the id, name and settings are already in place; only the text is recorded as
    // processed.
    if (Tag(LbPesqEmpresa) == 1) {
        SetHint(LbID_Cliente, codigo);
    } else if (!codigo.isEmpty()) {
        // Among the own or the partners' clients of the company search: the
        // server keeps an accredited user to the companies that are his.
        if (!fAbreCodigoPesquisa(empresas, 24, QStringLiteral("ID_Pessoa"), FiltroPesquisa{fFiltroEmpresas(), 0},
                                 codigo)) {
            EdNome_Empresa->clear();
            SetHint(LbID_Cliente, QString());
            m_clienteRecusado = codigo;
            EdID_Cliente->setFocus();
            MsgBoxAbort(kCodigoNaoEncontrado);
        }
        SetTag(LbID_Cliente, fInteiroCampo(empresas, "ID_Pessoa"));
        EdNome_Empresa->setText(textoCampo(empresas, "Nome"));
        SetHint(LbID_Cliente, codigo);
        pSetCli_Cfg(fCliente());
        pDefineAtendimento();
    } else {
        SetTag(LbID_Cliente, 0);
    }
    // Must come before the name is cleared below. With company 12 loaded and the code emptied, the
    // Tag is 0 and the name still shows, so the employee is dropped; with the name cleared first,
    // the test would fail and he would stay.
    if (fCliente() != m_clienteCarregado && !EdNome_Empresa->text().isEmpty()) {
        pLimpaFuncionario();
        m_clienteCarregado = fCliente();
    }
    if (codigo.isEmpty() && !Hint(LbID_Cliente).isEmpty()) {
        EdNome_Empresa->clear();
        SetHint(LbID_Cliente, QString());
    }
}

// Writes the chosen company as a typed code would, then lets EdID_ClienteExit drop the former
// company's employee and update the controls.
void TFrmNovoAtend_Recepcao::LbPesqEmpresaClick()
{
    // Taking the focus out of the code edit ends its editing, so a code typed there is processed
    // before the search opens.
    BtnOk->setFocus();
    ClientDataSet* clientes = DM1->CdsClientes;
    const auto fim = qScopeGuard([this, clientes] {
        clientes->Close();
        SetTag(LbPesqEmpresa, 0);
    });
    if (fPesquisar(24, clientes, FiltroPesquisa{fFiltroEmpresas(), 0}, QStringLiteral("Nome"), QStringLiteral("Empresas"), 0, 1,
                   1)
        != mrOk)
        return;
    // Id and name are read now because EdID_ClienteExit closes this same data set when it ends.
    const int id = fInteiroCampo(clientes, "ID_Pessoa");
    SetTag(LbID_Cliente, id);
    EdID_Cliente->setText(QString::number(id));
    EdNome_Empresa->setText(textoCampo(clientes, "Nome"));
    // Set before EdID_ClienteExit, which would otherwise look the code up again; the guard puts it
    // back to 0, so the next typed code gets a normal lookup.
    SetTag(LbPesqEmpresa, 1);
    pSetCli_Cfg(id);
    pDefineAtendimento();
    EdID_ClienteExit();
    if (!EdCod_Funcionario->isReadOnly())
        EdCod_Funcionario->setFocus();
}

// Resets the texts, the id, both Hints and the loaded id together. A Hint left behind would make
// EdCod_FuncionarioExit take the same code in the next company as already processed.
void TFrmNovoAtend_Recepcao::pLimpaFuncionario()
{
    EdCod_Funcionario->clear();
    EdNome_Funcionario->clear();
    SetHint(LbFuncionario, QString());
    SetHint(LbPesqFuncionario, QString());
    SetTag(LbFuncionario, 0);
    m_funcionarioCarregado = 0;
}

// The employee code has a meaning only within a company, so the edit opens once a company code and
// its name are both shown.
void TFrmNovoAtend_Recepcao::pHabilitaFuncionario()
{
    pHabEdit(EdCod_Funcionario, !EdID_Cliente->text().trimmed().isEmpty() && !EdNome_Empresa->text().isEmpty());
}

// The employee's counterpart of EdID_ClienteExit. It does nothing while the edit is read only, so
// callers must run pHabilitaFuncionario first.
void TFrmNovoAtend_Recepcao::EdCod_FuncionarioExit()
{
    if (EdCod_Funcionario->isReadOnly())
        return;
    const QString codigo = EdCod_Funcionario->text().trimmed();
    if (codigo == Hint(LbFuncionario))
        return;
    if (!codigo.isEmpty() && codigo == m_funcionarioRecusado && Tag(LbPesqFuncionario) != 1)
        return;
    m_funcionarioRecusado.clear();
    const auto fim = qScopeGuard([this] { pHabilitaOcupacao(); });
    // A search result also passes the refused-code test above: code 15 refused earlier is accepted
    // when the search brings it.
    if (Tag(LbPesqFuncionario) == 1) {
        SetHint(LbFuncionario, codigo);
    } else if (!codigo.isEmpty()) {
        // The code is matched within the chosen company, so the same number in two companies finds
        // each one's own employee. An employee without a Pess_Fisica row is not found, because of
        // the inner join.
        pRetornaDataSetServer(CdsFuncionario,
                              QStringLiteral("SELECT F.ID_Pessoa, F.Nome, F.Nro_Docto, PF.Dta_Nascimento, PF.Sexo,"
                                             " PF.Foto FROM Cli_Funcionarios CF"
                                             " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
                                             " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
                                             " WHERE CF.ID_Cliente = :ID_Cliente AND CF.Cod_Funcionario = :Codigo"),
                              {{QStringLiteral("ID_Cliente"), fCliente()}, {QStringLiteral("Codigo"), codigo.toLongLong()}});
        if (CdsFuncionario->IsEmpty()) {
            EdNome_Funcionario->clear();
            m_funcionarioRecusado = codigo;
            EdCod_Funcionario->setFocus();
            MsgBoxAbort(kCodigoNaoEncontrado);
        }
        SetHint(LbPesqFuncionario, textoCampo(CdsFuncionario, "Nro_Docto"));
        SetTag(LbFuncionario, fInteiroCampo(CdsFuncionario, "ID_Pessoa"));
        EdNome_Funcionario->setText(textoCampo(CdsFuncionario, "Nome"));
        SetHint(LbFuncionario, codigo);
    }
    if (codigo.isEmpty() && !Hint(LbFuncionario).isEmpty())
        pLimpaFuncionario();
    // Compares ids, not texts: 007 typed after 7 is looked up again but finds the same employee,
    // so the place and exam kind already chosen are kept.
    if (!codigo.isEmpty() && fFuncionario() != m_funcionarioCarregado)
        pCarregaFuncionario();
}

// Prepares the place and exam kind for the employee just found. fCarregaStatus comes first: it
// sets the Tag of CdsFunc_Lotacoes, which decides both the occupation shown and the buttons
// enabled.
void TFrmNovoAtend_Recepcao::pCarregaFuncionario()
{
    const int cliente = fCliente();
    const bool ativa = fCarregaStatus(cliente, fFuncionario());
    pCarregaLocais(cliente, m_atendimento == raParceiro);
    // Closes the workplace list left from the employee shown before.
    CdsLotacoes->Close();
    // The loaded occupation is shown only for a contract attendance; a walk-in or partner one gets
    // the lookups even when the Tag is 1.
    pExibeOcupacao(m_atendimento == raContrato && Tag(CdsFunc_Lotacoes) == 1);
    const QVariant admissao = fValorCampo(CdsFunc_Status, "Dta_Admissao");
    // Measured against the server's date, not the workstation's. An active admission dated today
    // counts as new, one dated yesterday does not.
    const bool nova = ativa && !admissao.isNull() && admissao.toDate() >= fDtaDBServer().date();
    const HabilitacaoExames h = fHabilitaTiposExame(m_atendimento, ativa, Tag(CdsFunc_Lotacoes), nova);
    RBtnAdmissional->setEnabled(h.admissional);
    RBtnPeriodico->setEnabled(h.periodico);
    RBtnRetorno->setEnabled(h.retorno);
    RBtnMudanca->setEnabled(h.mudanca);
    RBtnDemissional->setEnabled(h.demissional);
    RBtnConsulta->setEnabled(h.consulta);
    RBtnComplementares->setEnabled(h.complementares);
    BtnOk->setEnabled(h.confirmar);
    for (QRadioButton* b : fBotoes())
        if (Tag(b) == h.marcado)
            b->setChecked(true);
    // setChecked does not emit clicked, so the exam kind is brought in line with the checked
    // button here; false marks that the user did not choose it.
    RBtnConsultaClick(false);
    m_funcionarioCarregado = fFuncionario();
}

// Enabling works on the lookups and the exam group as a whole; the single exam buttons get their
// state in pCarregaFuncionario. Without both names the group goes back to its starting look.
void TFrmNovoAtend_Recepcao::pHabilitaOcupacao()
{
    const bool empresa = !EdNome_Empresa->text().isEmpty();
    const bool habilita = empresa && !EdNome_Funcionario->text().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbLocais, DBLkpCmbLotacoes, DBLkpCmbCargos,
                                                     GbxTipo_Atendimento})
        w->setEnabled(habilita);
    LbTipo_Atendimento->setVisible(empresa);
    if (habilita)
        return;
    // Disabled one by one, so that enabling the group again does not offer a kind before
    // pCarregaFuncionario has decided on it.
    for (QRadioButton* b : fBotoes())
        b->setEnabled(false);
    RBtnAdmissional->setChecked(true);
    DBLkpCmbLocais->ListDataSet()->Close();
    DBLkpCmbLotacoes->setVisible(true);
    DBLkpCmbCargos->setVisible(true);
    EdDsc_Lotacao->setVisible(false);
    EdDsc_Cargo->setVisible(false);
}

// Takes the employee from the search and, when he belongs to another company, moves the dialog to
// that company first. EdCod_FuncionarioExit then does the loading, as for a typed code.
void TFrmNovoAtend_Recepcao::LbPesqFuncionarioClick()
{
    BtnOk->setFocus();
    // With no company shown the search gets 0 as company id instead of the one in the Tag.
    std::unique_ptr<FormBase> dlg = fCriaPesquisaFuncionario(EdNome_Empresa->text().isEmpty() ? 0 : fCliente(), EdID_Cliente->text(), EdNome_Empresa->text());
    // Also runs when the search is cancelled: it ends the dialog, resets both search marks and
    // closes the two lists, so everything taken from them must be read before the return.
    const auto fim = qScopeGuard([this, &dlg] {
        dlg.reset();
        SetTag(LbPesqEmpresa, 0);
        SetTag(LbPesqFuncionario, 0);
        DM1->CdsFuncionarios->Close();
        DM1->CdsCli_Funcionarios->Close();
        pHabilitaFuncionario();
        pHabilitaOcupacao();
    });
    if (ShowModal(dlg.get()) != mrOk)
        return;
    const ClientDataSet* f = DM1->CdsCli_Funcionarios;
    const int cliente = fInteiroCampo(f, "ID_Cliente");
    if (cliente != fCliente()) {
        SetTag(LbID_Cliente, cliente);
        EdID_Cliente->setText(QString::number(cliente));
        // Recording the code as processed keeps a later exit from the company edit from looking it
        // up again.
        SetHint(LbID_Cliente, EdID_Cliente->text());
        EdNome_Empresa->setText(textoCampo(f, "Nome_Cliente"));
        SetTag(LbPesqEmpresa, 1);
        pSetCli_Cfg(cliente);
        // pDefineAtendimento reads this button, so the company is first treated as an own client,
        // with its kind taken from the settings just loaded; the query below may turn that into a
        // partner attendance.
        RBtnProprio->setChecked(true);
        pDefineAtendimento();
        // A company that is no own client is a partner's.
        pRetornaDataSetServer(CdsParceiro,
                              QStringLiteral("SELECT C.Cliente, CP.ID_Parceiro, P.Nome, CP.Bloqueado,"
                                             " PCfg.ID_RespTecnico, CP.ID_MedCoord FROM Cli_Parceiros CP"
                                             " INNER JOIN Parc_Cfg PCfg ON PCfg.ID_Parceiro = CP.ID_Parceiro"
                                             " INNER JOIN Pessoas P ON CP.ID_Parceiro = P.ID_Pessoa"
                                             " INNER JOIN Pessoas C ON C.ID_Pessoa = CP.ID_Cliente"
                                             " WHERE CP.ID_Cliente = :Cliente"),
                              {{QStringLiteral("Cliente"), cliente}});
        // Both conditions are needed: a partner row alone does not make it a partner attendance,
        // the person's Cliente mark must be 0 too. The three values pDefineAtendimento sets are
        // then replaced here, as CdsParceiro is already loaded.
        if (!CdsParceiro->IsEmpty() && textoCampo(CdsParceiro, "Cliente") == QStringLiteral("0")) {
            RBtnParceiro->setChecked(true);
            m_atendimento = raParceiro;
            m_tipoCliente = 3;
            LbTipo_Atendimento->setText(fTextoTipoAtendimento(raParceiro, textoCampo(CdsParceiro, "Nome")));
        }
        // The company counts as loaded, and no employee does, so pCarregaFuncionario runs for the
        // one taken below.
        m_clienteCarregado = cliente;
        m_funcionarioCarregado = 0;
    }
    const int funcionario = fInteiroCampo(f, "ID_Funcionario");
    if (funcionario != fFuncionario()) {
        SetHint(LbPesqFuncionario, textoCampo(f, "CPF"));
        SetTag(LbFuncionario, funcionario);
        EdNome_Funcionario->setText(textoCampo(f, "Nome_Funcionario"));
        EdCod_Funcionario->setText(textoCampo(f, "Cod_Funcionario"));
        SetTag(LbPesqFuncionario, 1);
        // The lookup by code is skipped after a search, so the personal data that pCamposExibicao
        // copies is fetched here by id.
        pRetornaDataSetServer(CdsFuncionario,
                              QStringLiteral("SELECT Dta_Nascimento, Sexo, Foto FROM Pess_Fisica WHERE ID_Pessoa = :ID"),
                              {{QStringLiteral("ID"), funcionario}});
        // Must come before the exit call, which returns at once while the edit is still read only
        // from a dialog without a company.
        pHabilitaFuncionario();
        EdCod_FuncionarioExit();
    }
}

// A company code belongs to one of the two filters, so changing the kind drops it. clear() does
// not emit editingFinished, hence the explicit calls; the company goes first because dropping it
// clears the employee as well.
void TFrmNovoAtend_Recepcao::RgpAtendimentoClick()
{
    EdID_Cliente->clear();
    EdID_ClienteExit();
    EdCod_Funcionario->clear();
    EdCod_FuncionarioExit();
}

// After the inherited closing, the client settings go back to client 0, as in FormShow, and the
// dialog's own two data sets are closed.
void TFrmNovoAtend_Recepcao::FormClose()
{
    TFrmNovoAtend::FormClose();
    pSetCli_Cfg(0);
    CdsFuncionario->Close();
    CdsParceiro->Close();
}

} // namespace vemo

#include "moc_UNovoAtend_Recepcao.cpp"
