#include "UControlesPessoa.h"

#include "UCEP.h"
#include "UControlesCadastro.h"
#include "UDM1.h"

#include "UFuncoes.h"

#include "core/rules/UTextos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Messages.h"

#include <QEvent>
#include <QKeyEvent>

namespace vemo {

namespace {

// Lets only digits, Backspace and keys that type nothing reach a phone, and
// takes the mask away while it is edited.
class FiltroFone : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* fone = static_cast<DBEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            if (Field* f = fone->field())
                f->SetEditMask(QString());
        } else if (event->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(event);
            const QString t = tecla->text();
            if (!t.isEmpty() && tecla->key() != Qt::Key_Backspace && !(t.size() == 1 && t.at(0).isDigit())
                && t.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void pMascaraFone(DBEdit* Fone)
{
    if (Field* f = Fone->field())
        f->SetEditMask(fMaskTelefone(f->AsString()));
}

void pLigaFones(std::initializer_list<DBEdit*> Fones)
{
    for (DBEdit* fone : Fones) {
        fone->installEventFilter(new FiltroFone(fone));
        QObject::connect(fone, &QLineEdit::editingFinished, fone, [fone] { pMascaraFone(fone); });
    }
}

bool fPreencheEnderecoCEP(const QString& sCep, QWidget* Tipo_End, QWidget* UF, QWidget* Endereco, QWidget* Bairro,
                          QWidget* Cod_Municipio, QWidget* Municipio)
{
    const Field* pesquisa = DM1->CdsCfgConn->Active() ? DM1->CdsCfgConn->FindField(QStringLiteral("Pesq_CEP")) : nullptr;
    const auto consulta = pesquisa && pesquisa->AsInteger() == 1 ? fPesquisaCEP : fPesquisaCEPWeb;
    return consulta(sCep, Tipo_End, UF, Endereco, Bairro, Cod_Municipio, Municipio);
}

void pConfereEmail(DBEdit* Edit)
{
    const QString email = Edit->field() ? Edit->field()->AsString() : QString();
    if (email.isEmpty() || fValidaEmail(email))
        return;
    Edit->setFocus();
    MsgBoxAbort(QStringLiteral("E-mail inválido."));
}

void pMostraEnderecoPessoa(ClientDataSet* Pessoa, std::initializer_list<DBEdit*> Fones, ClientDataSet* CdsRegioes,
                           const CodigoPesquisa& Municipio)
{
    Pessoa->FieldByName(QStringLiteral("Cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
    for (DBEdit* fone : Fones)
        pMascaraFone(fone);
    const Field* regiao = Pessoa->FieldByName(QStringLiteral("ID_Regiao"));
    pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                          .arg(regiao->IsNull() ? -1 : regiao->AsInteger()));
    pMostraCodigo(Municipio);
}

} // namespace vemo
