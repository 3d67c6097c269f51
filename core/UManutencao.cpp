#include "UManutencao.h"

#include "MainWindowState.h"
#include "UCadValidaNovo.h"
#include "UCamposModulos.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UModulos.h"
#include "UPacotes.h"
#include "UPermissao.h"

#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QGroupBox>
#include <QScopeGuard>

namespace vemo {

namespace {

// The registered form of class sClasse; sMsg and the silent abort when
// no subsystem registered it.
std::unique_ptr<FormBase> fCriaRegistrado(const QString& sClasse, const QString& sMsg)
{
    std::unique_ptr<FormBase> form = CreateClass(sClasse);
    if (!form)
        MsgBoxAbort(sMsg);
    return form;
}

using D = DocumentoPessoa;

// The module's delete refusal.
QString fMsgExclusao(qint16 id)
{
    if (id == 1 || id == 3)
        return fMsgDesativarCadastro();
    if (id == 14)
        return fMsgCadastroBase();
    return fMsgOperacaoNaoPermitida();
}

// Refuses, with the plain message, a form that no subsystem has registered.
void pExigeForm(const Modulo& m, const char* classe)
{
    if (!ClassRegistered(QString::fromLatin1(classe)))
        MsgBoxAbort(fMsgModuloIndisponivel(m.id));
}

// A field of a module dataset that carries a message to the form. A closed
// dataset that has no field list yet is opened empty first, so that its
// fields exist.
Field* fCampo(ClientDataSet* ds, const char* nome)
{
    const QString campo = QString::fromLatin1(nome);
    if (!ds->FindField(campo) && !ds->Active())
        pAbreVazio(ds);
    return ds->FieldByName(campo);
}

// Edit without the edit-rights check: the data module's before-edit handler
// checks only while the dataset's Tag is positive.
void pEditaSemDireito(ClientDataSet* ds, int tagModulo)
{
    ds->SetTag(0);
    try {
        ds->Edit();
    } catch (...) {
        ds->SetTag(tagModulo);
        throw;
    }
    ds->SetTag(tagModulo);
}

// Creates the registered form, writes its label Tags, shows it modally and
// releases it (also when the show or the preparation fails). Returns the
// modal result.
int fMostraForm(const Modulo& m, const char* classe)
{
    std::unique_ptr<FormBase> form = fCriaRegistrado(QString::fromLatin1(classe), fMsgModuloIndisponivel(m.id));
    if (m.lbID != 0) {
        if (QObject* lb = form->findChild<QObject*>(QStringLiteral("LbID")))
            SetTag(lb, m.lbID);
    }
    if (m.id == 64) {
        if (QObject* lb = form->findChild<QObject*>(QStringLiteral("LbModulo")))
            SetTag(lb, 1);
    }
    return ShowModal(form.get());
}

int fInteiro(ClientDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
}

// The steps of an employee found by the pre-check (modules 160 and 161).
void pFuncionarioEncontrado(TDM1& dm)
{
    ClientDataSet* funcionarios = dm.CdsFuncionarios;
    ClientDataSet* vinculos = dm.CdsCli_Funcionarios;
    const int idPessoa = fInteiro(funcionarios, "ID_Pessoa");
    if (fInteiro(funcionarios, "Funcionario") == 0) {
        funcionarios->Edit();
    } else {
        vinculos->SetTag(1);
        if (vinculos->Active() && vinculos->Locate(QStringLiteral("ID_Funcionario"), idPessoa)) {
            vinculos->SetTag(0);
        } else {
            pExecFuncionario(vinculos, mainWindowState().LbPesquisarPor.Tag, idPessoa, 0);
            if (vinculos->IsEmpty()) {
                pEditaSemDireito(funcionarios, 160);
                vinculos->SetTag(0);
            }
        }
    }
    funcionarios->FieldByName(QStringLiteral("Funcionario"))->SetTag(idPessoa);
}

// Include on a people module: rights, the person pre-check, then the found
// person takes the role or a new row is appended.
void pIncluiPessoa(TDM1& dm, const Modulo& m)
{
    ClientDataSet* ds = m.dataSet(dm);
    const PessoaModulo& p = m.pessoa;
    if (m.id == 201) {
        if (dm.CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger() != 1)
            MsgBoxAbort(fMsgSomenteSupervisor());
    } else {
        // The insert right of the dataset's module, in that module's own
        // menu group (prospects are "Comercial"'s, companies the settings').
        const qint16 modulo = qint16(ds->Tag());
        fPermissao(fMenuModulo(modulo), modulo, 0, nivModulo, opIncluir, true, true);
    }
    Field* papel = fCampo(ds, p.papel);
    papel->SetTag(0);

    auto validaNovo = std::make_unique<TFrmCadValidaNovo>();
    if (p.tipoPreCadastro >= 0)
        SetTag(validaNovo.get(), p.tipoPreCadastro);
    if (ShowModal(validaNovo.get()) != mrOk)
        Abort();

    if (validaNovo->CdsPessoa->Tag() != 0) {
        // The pre-check loaded the person's rows into the module dataset.
        ClientDataSet* destino = validaNovo->fDataSetDestino();
        if (m.id == 160 || m.id == 161) {
            pFuncionarioEncontrado(dm);
        } else {
            Field* papelDestino = destino->FieldByName(QString::fromLatin1(p.papel));
            if (papelDestino->AsInteger() == 0) {
                pEditaSemDireito(destino, destino->Tag());
                if (p.valor == ValorPapel::Um)
                    papelDestino->SetTag(1);
            }
            if (p.valor == ValorPapel::IdPessoa)
                papelDestino->SetTag(fInteiro(destino, "ID_Pessoa"));
        }
    } else {
        const QString documento = validaNovo->MaskEdNro_Docto->Text();
        const QString cep = validaNovo->MaskEdCEP->Text();
        pAbreVazio(ds);
        ds->Append();
        ds->FieldByName(QStringLiteral("Tipo_Pessoa"))->SetAsInteger(fItemIndex(validaNovo->GboxTipoPessoa));
        switch (p.documento) {
        case D::Sempre:
            ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(documento);
            break;
        case D::SeDigitado:
            if (!documento.isEmpty())
                ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(documento);
            break;
        case D::SeDigitadoObrig:
            if (!documento.isEmpty())
                ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(documento);
            ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(documento.isEmpty() ? 1 : 0);
            break;
        }
        if (!cep.isEmpty())
            ds->FieldByName(QStringLiteral("Cep"))->SetAsString(cep);
    }
}

// Module 17, include: the chooser decides between a service and a package.
void pIncluiProduto(TDM1& dm, const Modulo& m)
{
    auto escolha = fCriaRegistrado(QString::fromLatin1(m.classe), fMsgModuloIndisponivel(m.id));
    if (ShowModal(escolha.get()) == mrCancel)
        Abort();
    const int item = fItemIndex(escolha->findChild<QWidget*>(QStringLiteral("GboxTipoCadastro")));
    const int tipo = item == 0 ? 2 : 4;
    pExigeForm(m, tipo == 2 ? "TFrmCadProdutos" : "TFrmCadPacotes");
    pAbreVazio(dm.CdsProdutos);
    dm.CdsProdutos->Append();
    dm.CdsProdutos->FieldByName(QStringLiteral("Tipo_Produto"))->SetAsInteger(tipo);
}

void pProdutos(TDM1& dm, const Modulo& m, qint16 iAcao)
{
    if (iAcao == acExcluir)
        MsgBoxAbort(fMsgOperacaoNaoPermitida());
    if (iAcao == acIncluir)
        pIncluiProduto(dm, m);
    ClientDataSet* produtos = dm.CdsProdutos;
    const Field* tipo = produtos->FindField(QStringLiteral("Tipo_Produto"));
    const bool linha = produtos->Active() && (produtos->IsEditing() || !produtos->IsEmpty());
    const int valor = tipo && linha ? tipo->AsInteger() : -1;
    if (valor == 2 || valor == 4) {
        const char* classe = valor == 2 ? "TFrmCadProdutos" : "TFrmCadPacotes";
        pExigeForm(m, classe);
        fMostraForm(m, classe);
    }
}

void pPacote(TDM1& dm, qint16 id)
{
    const QString empresa = QString::number(fInteiro(dm.CdsEmpConn, "ID_Empresa"));
    if (id == 75) {
        pExecutaPacote(QStringLiteral("tool_operations_admin.bpl"), QStringLiteral("TFrmPrinc_AdmOpe"), QString(),
                       empresa + u';', mpPreview, 0);
    } else {
        pExecutaPacote(QStringLiteral("rpt_annual_report.bpl"), QStringLiteral("TFrmPrinc_RelAnual"), QString(),
                       empresa + QStringLiteral(";0;"), mpPreview, 0);
    }
}

} // namespace

QString fMsgOperacaoNaoPermitida()
{
    return QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor Vemo® "
                          "ou o Suporte Técnico.");
}

QString fMsgDesativarCadastro()
{
    return QStringLiteral("Exclusão não permitida. Voce deve desativar o cadastro.");
}

QString fNomeModulo(qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    return m ? QString::fromUtf8(m->nome) : QString();
}

namespace {

bool fModuloJanela(qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    return m && (m->tipo == TipoModulo::Janela || m->tipo == TipoModulo::Pacote);
}

} // namespace

QString fMsgModuloIndisponivel(qint16 iModulo)
{
    return fModuloJanela(iModulo) ? fMsgTelaIndisponivel(fNomeModulo(iModulo))
                                  : fMsgCadastroIndisponivel(fNomeModulo(iModulo));
}

QString fMsgCadastroIndisponivel(const QString& sCadastro)
{
    return QStringLiteral("O cadastro \"%1\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou "
                          "consulte o Suporte Técnico.")
        .arg(sCadastro);
}

QString fMsgTelaIndisponivel(const QString& sTela)
{
    return QStringLiteral("A tela \"%1\" não faz parte desta instalação do Vemo® q5. Reinstale o programa ou "
                          "consulte o Suporte Técnico.")
        .arg(sTela);
}

QString fMsgModuloSemServidor(qint16 iModulo)
{
    return QStringLiteral("O servidor de aplicação não tem %1 \"%2\": atualize o servidor do Vemo® q5 ou consulte o "
                          "Suporte Técnico.")
        .arg(fModuloJanela(iModulo) ? QStringLiteral("a tela") : QStringLiteral("o cadastro"), fNomeModulo(iModulo));
}

std::unique_ptr<FormBase> fCriaCadastro(const QString& sClasse, const QString& sCadastro)
{
    return fCriaRegistrado(sClasse, fMsgCadastroIndisponivel(sCadastro));
}

std::unique_ptr<FormBase> fCriaTela(const QString& sClasse, const QString& sTela)
{
    return fCriaRegistrado(sClasse, fMsgTelaIndisponivel(sTela));
}

void pManutencaoModulo(qint16 iModulo, qint16 iAcao)
{
    const Modulo* modulo = fModulo(iModulo);
    if (!modulo)
        return;
    const Modulo& m = *modulo;
    TDM1& dm = *DM1;
    // A shared dataset (the products', the measures') maintained for this
    // module answers to its rights while its form is open, whoever opened
    // it (the main window, an editor's search).
    ClientDataSet* conjunto = m.cds.membro ? dm.*m.cds.membro : nullptr;
    const int tagAnterior = conjunto ? conjunto->Tag() : 0;
    pModuloConjunto(conjunto, m.id);
    const auto restaura = qScopeGuard([conjunto, tagAnterior] {
        if (conjunto)
            conjunto->SetTag(tagAnterior);
    });

    // The measures' kind is told to the form whatever the action, once the
    // dataset has its fields (a registered field list is given to it first).
    if (m.id == 12 || m.id == 13) {
        pCamposModulo(dm.CdsMed_Controle);
        if (Field* f = dm.CdsMed_Controle->FindField(QStringLiteral("Tipo_Medida")))
            f->SetTag(m.id == 12 ? 0 : 1);
    }

    switch (m.tipo) {
    case TipoModulo::Conjunto:
        return;
    case TipoModulo::Base:
        MsgBoxAbort(fMsgCadastroBase());
    case TipoModulo::Riscos:
        if (iAcao != acEditar)
            MsgBoxAbort(fMsgCadastroBase());
        pExigeForm(m, m.classe);
        fMostraForm(m, m.classe);
        return;
    case TipoModulo::Janela:
        pExigeForm(m, m.classe);
        fMostraForm(m, m.classe);
        return;
    case TipoModulo::Pacote:
        pPacote(dm, m.id);
        return;
    case TipoModulo::Produtos:
        pProdutos(dm, m, iAcao);
        return;
    case TipoModulo::Catalogo:
    case TipoModulo::Pessoas:
        break;
    }

    if (iAcao == acExcluir)
        MsgBoxAbort(fMsgExclusao(m.id));
    pExigeForm(m, m.classe);
    ClientDataSet* ds = m.dataSet(dm);
    pCamposModulo(ds);
    if (iAcao == acIncluir) {
        if (m.tipo == TipoModulo::Pessoas) {
            pIncluiPessoa(dm, m);
        } else {
            if (m.id == 4 || m.id == 5)
                fCampo(ds, "Tipo_Produto")->SetTag(m.id == 4 ? 0 : 1);
            pAbreVazio(ds);
            ds->Append();
        }
    } else if (iAcao == acEditar && (m.id == 160 || m.id == 161)) {
        const int idFuncionario = fInteiro(dm.CdsCli_Funcionarios, "ID_Funcionario");
        ds->Close();
        if (ds->params().isEmpty())
            ds->FetchParams();
        if (!ds->params().isEmpty())
            ds->params()[0].value = idFuncionario;
        ds->Open();
    }

    const int resultado = fMostraForm(m, m.classe);
    if (m.tipo == TipoModulo::Pessoas && iAcao == acIncluir && resultado == mrCancel
        && (m.id == 116 || m.id == 117 || m.id == 201)) {
        if (Field* papel = ds->FindField(QString::fromLatin1(m.pessoa.papel)))
            papel->SetTag(0);
    }
}

} // namespace vemo
