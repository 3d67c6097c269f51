#pragma once
// What the day lists of attendances (the consulting room's queue, the
// reception desk's grid) share: the list dataset with module 320's rights,
// the status mark drawn in a grid cell, and the attendance record opened on
// a list row with the header the row carries.

#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVariant>

#include <array>
#include <functional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace vemo {

// The attendances' rights: menu 4, module 320.
constexpr int kMenuAtendimentos = 4;
constexpr int kModuloAtendimentos = 320;

class ClientDataSet;
class DBGrid;
class DBLookupComboBox;
class TFrmAtendimentos;

namespace clinic {
enum class MarcaStatus;
}

// The value of a field of the current row; null when the list is closed,
// empty or has no such field.
QVariant fValorLista(const ClientDataSet* ds, const char* campo);
QString fTextoLista(const ClientDataSet* ds, const char* campo);

// A row's detail in the grid layout, one line each from iLinha on (which
// moves on): the caption and its read-only text.
QLineEdit* fCampoDetalhe(QWidget* pai, QGridLayout* Grade, int& iLinha, const char* sRotulo, const QString& sTexto,
                         const char* sNome);
// The link "Editar Funcionário" (disabled) at the right of the layout's next line.
QLabel* fLinkEditarFuncionario(QWidget* pai, QGridLayout* Grade, int& iLinha);

// The day list's grid columns: "Hora", "Senha", the employee under
// sTituloNome, the exam kind's text under sTituloTipo and the status mark
// of sCampoStatus, in their places (a moved column comes back) and widths
// (0: the column takes what the others leave); the "Senha" column first
// when the list is ordered by it.
void pColunasFila(DBGrid* Grade, const QString& sCampoStatus, const QString& sTituloNome,
                  const QString& sTituloTipo, const std::array<int, 5>& Larguras, bool bSenhaPrimeiro);

// A pick-only combo of the items (typing and Delete change nothing).
QComboBox* fComboEscolha(QWidget* pai, const char* nome, const QStringList& itens);
// A read-only detail text that takes no focus.
QLineEdit* fDetalheLista(QWidget* pai, const char* nome);
// The "Pesquisar" link beside a code box (its linkActivated opens the search).
QLabel* fLinkPesquisar(QWidget* pai, const char* nome);
// A window's heading: its font dScala times larger, bold.
QLabel* fTituloJanela(QWidget* pai, const char* nome, const QString& sTexto, double dEscala = 1.4);

// The doctor's part of a day window's bar, added to Barra: the caption
// "LbMedico", the list "DBLkpCmbMedico" over Lista (key ID_Medico, shown
// sCampoNome) and the doctor's name "EdNome_Medico" for those who see only
// their own day, each iLargura wide at least.
struct BarraMedico {
    QLabel* LbMedico;
    DBLookupComboBox* DBLkpCmbMedico;
    QLineEdit* EdNome_Medico;
};
BarraMedico fBarraMedico(QWidget* pai, QBoxLayout* Barra, const QString& sRotulo, ClientDataSet* Lista,
                         const QString& sCampoNome, int iLargura);

// A day list of TDMAtendimentos on the provider: Tag 320, module 320's
// rights at module level before insert, edit (Tag above 0) and delete, the
// module panel's hint as owner data, a reconcile error raised; the arrival
// (Dta_IniAtend) shown hh:nn after every load.
ClientDataSet* fListaAtendimentos(QObject* pai, const char* nome, const char* provedor);

// The status mark's picture: an open attendance a red ring, a released one a
// green disc, nothing for none.
QPixmap fImagemMarca(clinic::MarcaStatus eMarca);

// Moves the grid's column titled sTitulo to the first place.
void pColunaPrimeiro(DBGrid* Grade, const QString& sTitulo);

// The legend of the two marks, "Em Aberto" and "Liberado" (their pictures
// in the labels given back).
QWidget* fLegendaStatus(QWidget* pai, QLabel*& LbEmAberto, QLabel*& LbLiberado);

// A picture centred in the cell in place of its text, by the cell's value.
class ImagemCelula : public QStyledItemDelegate {
public:
    ImagemCelula(QObject* parent, std::function<QPixmap(const QVariant&)> imagem);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<QPixmap(const QVariant&)> m_imagem;
};

// The attendance record's header from a day list's row (the record bound to
// that list, opened from the clinic desk): company, employee, birth date,
// sex, place ("0" and the company for the client itself), workplace,
// position and the photo when the employee has one.
void pCabecalhoFila(TFrmAtendimentos& atend, const ClientDataSet* fila);
// Only what any list row of the employee gives: company code, employee id,
// birth date, sex and the photo.
void pCabecalhoLinha(TFrmAtendimentos& atend, const ClientDataSet* fila);

// "Editar Funcionário" on a list row: the row's client becomes the main
// window's client for the employee record, the employee context 3 for a
// partner's attendance (else 1), and the employee record opens on the
// row's employee; both are put back afterwards.
void pEditaFuncionarioLista(const ClientDataSet* l);

} // namespace vemo
